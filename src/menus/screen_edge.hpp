// ScreenEdge: keeps its object on one edge of the main camera's view, so a drawer that slides in
// from the side (the settings panel) starts at the screen's edge on every screen shape.
#pragma once

#include <string>

#include "platform/object.hpp"

namespace zb {

class ScreenEdge : public Component {
  public:
    std::string edge = "Left";  // Left, Right, Top or Bottom

    void onFirstFrame() override { Place(); }
    void onAfterFrame() override { Place(); }  // the window may change size
    void Place();
};

}  // namespace zb
