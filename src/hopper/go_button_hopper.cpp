/*
 * Registers GoButtonHopper as a component, building on GoButton's registration.
 */
#include "hopper/go_button_hopper.hpp"

#include "platform/registry.hpp"

namespace zb {

ZB_COMPONENT(GoButtonHopper, f.inherits<GoButton>());

}  // namespace zb
