/*
 * Pushes the bale toward the hero once he is near, for a limited time, and settles their contact
 * by the shared damage rule. onStep repeats the push on each step in range until the EndPush
 * routine sets KuzakPlay. HayHit then keeps a settled contact from being judged twice.
 */
#include "world/hay_drop.hpp"

#include "level/player_controller.hpp"
#include "platform/colliders.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"
#include "platform/resources.hpp"
#include "platform/rigidbody.hpp"
#include "world/damage_rule.hpp"

namespace zb {

void HayDrop::onCreate() {
    if (!Explode) Explode = resources::loadPrefab(damage::kBreakEffect);
}

void HayDrop::onStep() {
    if (KuzakPlay || !PlayerController::Instance) return;
    distnceToPlayer = transform().position() - PlayerController::Instance->transform().position();
    if (distnceToPlayer.x >= kPushDistance) return;
    if (auto* body = component<Rigidbody>()) body->push({-kPushForce, 0, 0});
    // The time runs from the first step in range. It does not start over if the hero moves out of
    // range and comes back.
    if (!pushEndStarted_) {
        pushEndStarted_ = true;
        startRoutine(EndPush());
    }
}

Routine HayDrop::EndPush() {
    co_await wait(kPushTime);
    KuzakPlay = true;
}

void HayDrop::onContactBegin(const Contact& collision) {
    if (HayHit || !collision.object || !damage::IsHero(*collision.object)) return;
    const Vec3 at = transform().position();
    transform().setPosition({at.x, at.y, kOutOfPlaneZ});
    const damage::Outcome o = damage::Meet({.breaks = [&](damage::Outcome) {
        damage::Break(Explode, {at.x, at.y}, transform().rotation(), &object(), true);
    }});
    // Nothing leaves HayHit false, so a later contact is judged again, although the bale has
    // already changed depth.
    if (o != damage::Outcome::Nothing) HayHit = true;
}

ZB_COMPONENT(HayDrop, f.field("KuzakPlay", &HayDrop::KuzakPlay)
                          .field("HayHit", &HayDrop::HayHit)
                          .field("Explode", &HayDrop::Explode));

}  // namespace zb
