/*
 * Sets continueSlide when the hero enters already sliding; a hero on his feet is left alone.
 * SlideOut clears the flag again.
 */
#include "world/slide_in.hpp"

#include "level/player_controller.hpp"
#include "platform/colliders.hpp"
#include "platform/registry.hpp"
#include "world/damage_rule.hpp"

namespace zb {

void SlideIn::onOverlapBegin(Collider& other) {
    if (!damage::IsHero(other) || !PlayerController::Instance) return;
    PlayerController& pc = *PlayerController::Instance;
    if (pc.playerIsSlide) pc.continueSlide = true;
}

ZB_COMPONENT(SlideIn, );

}  // namespace zb
