/*
 * Registers EndLevelTriggerHopper as a component, building on EndLevelTrigger's registration.
 */
#include "hopper/end_level_trigger_hopper.hpp"

#include "platform/registry.hpp"

namespace zb {

ZB_COMPONENT(EndLevelTriggerHopper, f.inherits<EndLevelTrigger>());

}  // namespace zb
