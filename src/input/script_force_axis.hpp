// ScriptForceAxis: keeps its object at height 0.
#pragma once

#include "platform/object.hpp"

namespace zb {

class ScriptForceAxis : public Component {
  public:
    void onFrame() override;
};

}  // namespace zb
