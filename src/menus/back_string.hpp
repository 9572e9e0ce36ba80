// BackString: the back key (Escape, Android's Back) opens the scene named in the scene data.
#pragma once

#include <string>

#include "platform/object.hpp"

namespace zb {

class BackString : public Component {
  public:
    std::string LoadLevelString;  // a scene name

    void onFrame() override;
};

}  // namespace zb
