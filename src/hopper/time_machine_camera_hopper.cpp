/*
 * Registers the camera stop under its hopper name; its behaviour is all inherited.
 */
#include "hopper/time_machine_camera_hopper.hpp"

#include "platform/registry.hpp"

namespace zb {

ZB_COMPONENT(TimeMachineCameraHopper, f.inherits<TimeMachineCamera>());

}  // namespace zb
