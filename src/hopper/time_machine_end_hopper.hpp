// TimeMachineEndHopper: the time machine's own zone in a tap-to-fly level, the same as in a story
// level.
#pragma once

#include "world/time_machine_end.hpp"

namespace zb {

class TimeMachineEndHopper : public TimeMachineEnd {};

}  // namespace zb
