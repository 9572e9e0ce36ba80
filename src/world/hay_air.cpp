/*
 * Holds a bale in place until the hero is near, lets it fall, and breaks it when he touches the
 * trigger. onCreate finds the bale, its body and the hero; onFrame does the release, which
 * HayPushed limits to one time. onOverlapBegin leaves the outcome to the shared damage rule and
 * passes breakBale for both of its callbacks.
 */
#include "world/hay_air.hpp"

#include "platform/colliders.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"
#include "platform/resources.hpp"
#include "platform/rigidbody.hpp"
#include "world/damage_rule.hpp"

namespace zb {

void HayAir::onCreate() {
    HayDestroyed = HayPushed = false;
    if (!HayExplode) HayExplode = resources::loadPrefab(damage::kBreakEffect);
    Hay = &damage::OwnerOf(object());
    HayGravity = Hay->component<Rigidbody>();
    // A body set in the scene receives the fall constraints, while gravity is still switched on
    // for the bale's own body.
    if (!m_Body) m_Body = HayGravity;
    player = engine().find("Player");
}

void HayAir::onFrame() {
    if (HayPushed) return;
    if (!player) player = engine().find("Player");
    if (!player) return;
    distnceToPlayer = transform().position() - player->transform.position();
    // The offset is signed, trigger minus hero: at 700 the bale waits, at 699 it drops, and a
    // negative x drops it too.
    if (distnceToPlayer.x >= kDropDistance) return;
    HayPushed = true;
    if (m_Body) m_Body->constraints = kFallConstraints;
    if (HayGravity) HayGravity->useGravity = true;
}

void HayAir::breakBale() {
    const Vec3 p = transform().position();
    damage::Break(HayExplode, {p.x, p.y}, transform().rotation(), Hay.get(), true);
}

void HayAir::onOverlapBegin(Collider& other) {
    if (HayDestroyed || !damage::IsHero(other)) return;
    const damage::Outcome o = damage::Meet(
        {.breaks = [this](damage::Outcome) { breakBale(); }, .onHurt = [this] { breakBale(); }});
    // After Nothing the flag stays false, so a later touch is judged again.
    if (o != damage::Outcome::Nothing) HayDestroyed = true;
}

ZB_COMPONENT(HayAir, f.field("HayExplode", &HayAir::HayExplode)
                         .field("HayDestroyed", &HayAir::HayDestroyed)
                         .field("Hay", &HayAir::Hay)
                         .field("HayPushed", &HayAir::HayPushed)
                         .field("HayGravity", &HayAir::HayGravity)
                         .field("m_Body", &HayAir::m_Body));

}  // namespace zb
