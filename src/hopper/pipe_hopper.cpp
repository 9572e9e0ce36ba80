/*
 * Passes each overlap to KillHeroOnTouch, which ignores everything but the living hero.
 */
#include "hopper/pipe_hopper.hpp"

#include "hopper/deadly_touch.hpp"
#include "platform/registry.hpp"

namespace zb {

void PipeHopper::onOverlapBegin(Collider& other) {
    hopper::KillHeroOnTouch(other);
}

ZB_COMPONENT(PipeHopper);

}  // namespace zb
