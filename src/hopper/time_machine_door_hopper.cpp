/*
 * Registers the inner zone under its hopper name, adding no behaviour.
 */
#include "hopper/time_machine_door_hopper.hpp"

#include "platform/registry.hpp"

namespace zb {

ZB_COMPONENT(TimeMachineDoorHopper, f.inherits<TimeMachineDoor>());

}  // namespace zb
