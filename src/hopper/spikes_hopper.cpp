/*
 * Hands each contact to the check shared with the pipes; other colliders change nothing.
 */
#include "hopper/spikes_hopper.hpp"

#include "hopper/deadly_touch.hpp"
#include "platform/registry.hpp"

namespace zb {

void SpikesHopper::onOverlapBegin(Collider& other) {
    hopper::KillHeroOnTouch(other);
}

ZB_COMPONENT(SpikesHopper);

}  // namespace zb
