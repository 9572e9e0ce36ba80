/*
 * Registers the machine's zone under its hopper name, with TimeMachineEnd as base.
 */
#include "hopper/time_machine_end_hopper.hpp"

#include "platform/registry.hpp"

namespace zb {

ZB_COMPONENT(TimeMachineEndHopper, f.inherits<TimeMachineEnd>());

}  // namespace zb
