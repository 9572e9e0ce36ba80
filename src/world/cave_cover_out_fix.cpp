/*
 * Clears the playerInCave flag that CaveCover set, as soon as the hero touches the zone; other
 * colliders change nothing.
 */
#include "world/cave_cover_out_fix.hpp"

#include "level/player_controller.hpp"
#include "platform/colliders.hpp"
#include "platform/registry.hpp"
#include "world/damage_rule.hpp"

namespace zb {

void CaveCoverOutFix::onOverlapBegin(Collider& other) {
    if (damage::IsHero(other) && PlayerController::Instance)
        PlayerController::Instance->playerInCave = false;
}

ZB_COMPONENT(CaveCoverOutFix, );

}  // namespace zb
