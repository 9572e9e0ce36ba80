// TimeMachineCameraHopper: stops the camera following at the end of a tap-to-fly level, as in a
// story level.
#pragma once

#include "input/time_machine_camera.hpp"

namespace zb {

class TimeMachineCameraHopper : public TimeMachineCamera {};

}  // namespace zb
