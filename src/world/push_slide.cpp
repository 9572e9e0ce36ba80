/*
 * Handles a barrier face in the same way as PushJump, with two differences. A smashing rider's
 * burst is shifted from the trigger's position, and the hurt case asks damage::Meet for the
 * StumbleFirst order. There is no flat top to remove, so a hurt only pushes the barrier aside.
 */
#include "world/push_slide.hpp"

#include "platform/colliders.hpp"
#include "platform/registry.hpp"
#include "platform/resources.hpp"
#include "world/damage_rule.hpp"
#include "world/push_jump.hpp"

namespace zb {

void PushSlide::onCreate() {
    if (!ObjParent) ObjParent = &damage::OwnerOf(object());
    if (!BoxExplode) BoxExplode = resources::loadPrefab(damage::kBreakEffect);
}

void PushSlide::onOverlapBegin(Collider& other) {
    if (!damage::IsHero(other) || !ObjParent) return;
    Object& barrier = *ObjParent;
    const Vec3 p = transform().position();
    damage::Meet({.breaks =
                      [&](damage::Outcome o) {
                          Vec2 at{p.x, p.y};
                          // For a trigger at (500, 40) the rider's burst appears at (520, 140);
                          // for the other breaking outcome it stays at (500, 40).
                          if (o == damage::Outcome::Smashes) at = at + kMessiahBreakOffset;
                          damage::Break(BoxExplode, at, transform().rotation(), &barrier, false);
                      },
                  .onHurt = [&] { PushBarrierAside(barrier, kOutOfPlaneZ); },
                  .order = damage::HurtOrder::StumbleFirst});
}

ZB_COMPONENT(PushSlide, f.field("ObjParent", &PushSlide::ObjParent)
                            .field("BoxExplode", &PushSlide::BoxExplode));

}  // namespace zb
