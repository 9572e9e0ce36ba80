/*
 * Taking the pickup spawns its effect at depth zero if one is set, then scores from a point offset
 * from it.
 */
#include "world/tfilin.hpp"

#include "level/score.hpp"
#include "platform/engine.hpp"

namespace zb {

void Tfilin::taken() {
    const Vec3 p = transform().position();
    if (PickupEffect) engine().spawn(PickupEffect, {p.x, p.y, 0});
    if (Score::Instance)
        Score::Instance->Collect("Score50", p.x + 100, p.y + 40, transform().rotation());
}

ZB_COMPONENT(Tfilin, describeFlyingPickup(f))

}  // namespace zb
