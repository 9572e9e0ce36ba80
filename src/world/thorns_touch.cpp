/*
 * The hero's overlap goes to damage::Meet with a callback that breaks the bush; the handler stores
 * nothing between touches.
 */
#include "world/thorns_touch.hpp"

#include "platform/colliders.hpp"
#include "platform/registry.hpp"
#include "platform/resources.hpp"
#include "world/damage_rule.hpp"

namespace zb {

void ThornsTouch::onCreate() {
    // A template already set is kept; the default path is loaded only into an empty field.
    if (!Explode) Explode = resources::loadPrefab(damage::kBreakEffect);
}

void ThornsTouch::onOverlapBegin(Collider& other) {
    if (!damage::IsHero(other)) return;
    const Vec3 p = transform().position();
    damage::Meet({.breaks = [&](damage::Outcome) {
        damage::Break(Explode, {p.x, p.y}, transform().rotation(), &damage::OwnerOf(object()),
                      true);
    }});
}

ZB_COMPONENT(ThornsTouch, f.field("Explode", &ThornsTouch::Explode));

}  // namespace zb
