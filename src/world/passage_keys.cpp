/*
 * Locks the hero's keys when he enters while sliding with slidePressed set. SlideOut gives keys
 * back only when slidePressed is set, so the same flag is required here.
 */
#include "world/passage_keys.hpp"

#include "level/player_controller.hpp"
#include "platform/colliders.hpp"
#include "platform/registry.hpp"
#include "world/damage_rule.hpp"

namespace zb {

void PassageKeys::onOverlapBegin(Collider& other) {
    if (!damage::IsHero(other) || !PlayerController::Instance) return;
    PlayerController& pc = *PlayerController::Instance;
    if (pc.playerIsSlide && pc.slidePressed) pc.DisableKeys();
}

ZB_COMPONENT(PassageKeys, );

}  // namespace zb
