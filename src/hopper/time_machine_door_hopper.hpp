// TimeMachineDoorHopper: the time machine's inner zone in a tap-to-fly level, the same as in a
// story level.
#pragma once

#include "world/time_machine_door.hpp"

namespace zb {

class TimeMachineDoorHopper : public TimeMachineDoor {};

}  // namespace zb
