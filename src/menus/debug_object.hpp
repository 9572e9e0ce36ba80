// DebugObject: a testers' button, shown only while the scene's debug switch is on; it jumps to
// the two story screens.
#pragma once

#include "platform/object.hpp"

namespace zb {

class DebugObject : public Component {
  public:
    void onCreate() override;
    void LoadScreenStart();
    void LoadScreenEnd();
};

}  // namespace zb
