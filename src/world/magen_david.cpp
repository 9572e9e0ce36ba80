/*
 * Taking the star spawns its pickup effect, passes "Score250" to the score and then begins the
 * Messiah mode through SpecialItems. Each of these steps is skipped on its own when its prefab or
 * singleton is absent.
 */
#include "world/magen_david.hpp"

#include "level/score.hpp"
#include "platform/engine.hpp"
#include "world/special_items.hpp"

namespace zb {

void MagenDavid::taken() {
    const Vec3 p = transform().position();
    const Quat q = transform().rotation();
    if (PickupEffect) engine().spawn(PickupEffect, {p.x + 20, p.y, 0});
    if (Score::Instance) Score::Instance->Collect("Score250", p.x + 100, p.y + 40, q);
    if (SpecialItems::Instance) SpecialItems::Instance->BeginMessiahMode();
}

ZB_COMPONENT(MagenDavid, describeFlyingPickup(f))

}  // namespace zb
