// MessiahAnimationHopper: passes the donkey rider's clip events to the hero body in a tap-to-fly
// level.
#pragma once

#include "world/messiah_animation.hpp"

namespace zb {

class MessiahAnimationHopper : public MessiahAnimation {};

}  // namespace zb
