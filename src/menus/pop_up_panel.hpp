// PopUpPanel: the rabbi's pop-up "PopUp" + n as a level map places it. Whatever its position on
// the map, it sits in the HUD's space (the window and the rabbi move in there), and it shows the
// title and the hint the map gives it.
#pragma once

#include <string>

#include "platform/math.hpp"
#include "platform/object.hpp"

namespace zb {

class PopUpPanel : public Component {
  public:
    std::string title;      // on the window's ribbon
    std::string text;       // the hint, lines split by "\n"
    Vec3 hudPosition{0, 0, -40};  // in front of the HUD and the end menus

    void onCreate() override;
};

}  // namespace zb
