/*
 * Breaks the cover when the hero touches its trigger in the right state, and marks him as being in
 * the cave. That mark, playerInCave, is cleared again by CaveIn or CaveCoverOutFix.
 */
#include "world/cave_cover.hpp"

#include "level/player.hpp"
#include "level/player_controller.hpp"
#include "platform/colliders.hpp"
#include "platform/registry.hpp"
#include "platform/resources.hpp"
#include "world/damage_rule.hpp"

namespace zb {

void CaveCover::onCreate() {
    CoverDestroyed = false;
    if (!CoverExplode) CoverExplode = resources::loadPrefab(damage::kBreakEffect);
    // A cover set beforehand is kept; a trigger without a parent becomes its own cover.
    if (!Cover) Cover = &damage::OwnerOf(object());
}

void CaveCover::onOverlapBegin(Collider& other) {
    if (CoverDestroyed || !damage::IsHero(other) || !PlayerController::Instance) return;
    PlayerController& pc = *PlayerController::Instance;
    const bool slam = Player::Instance && Player::Instance->BoxGroundPunchToFloor;
    // The slam counts only in PlayerMode 0; in mode 1 touching is enough.
    if (!((slam && pc.PlayerMode == 0) || pc.PlayerMode == 1)) return;
    CoverDestroyed = true;
    pc.playerInCave = true;
    const Vec3 p = transform().position();
    damage::Break(CoverExplode, {p.x, p.y}, transform().rotation(), Cover.get(), true);
}

ZB_COMPONENT(CaveCover, f.field("CoverExplode", &CaveCover::CoverExplode)
                            .field("CoverDestroyed", &CaveCover::CoverDestroyed)
                            .field("Cover", &CaveCover::Cover));

}  // namespace zb
