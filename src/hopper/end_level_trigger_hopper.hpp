// EndLevelTriggerHopper: finishes a tap-to-fly level when the hero enters it, as in a story level.
#pragma once

#include "world/end_level_trigger.hpp"

namespace zb {

class EndLevelTriggerHopper : public EndLevelTrigger {};

}  // namespace zb
