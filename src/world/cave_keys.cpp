/*
 * Switches off jumping and sliding when the hero enters; CaveIn::RunAgain switches both back on
 * after its wait at the exit.
 */
#include "world/cave_keys.hpp"

#include "level/player_controller.hpp"
#include "platform/colliders.hpp"
#include "platform/registry.hpp"
#include "world/damage_rule.hpp"

namespace zb {

void CaveKeys::onOverlapBegin(Collider& other) {
    if (!damage::IsHero(other) || !PlayerController::Instance) return;
    PlayerController::Instance->disableKeysJump = true;
    PlayerController::Instance->disableKeysSlide = true;
}

ZB_COMPONENT(CaveKeys, );

}  // namespace zb
