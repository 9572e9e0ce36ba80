/*
 * Registers MessiahAnimationHopper as a component, building on MessiahAnimation's registration.
 */
#include "hopper/messiah_animation_hopper.hpp"

#include "platform/registry.hpp"

namespace zb {

ZB_COMPONENT(MessiahAnimationHopper, f.inherits<MessiahAnimation>());

}  // namespace zb
