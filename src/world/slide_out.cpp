/*
 * Ends a slide for both the controller and the hero's body, after giving the keys back and
 * clearing the slide flags. Remembered jump and punch requests are then turned into the
 * controller's immediate ones.
 */
#include "world/slide_out.hpp"

#include "level/player.hpp"
#include "level/player_controller.hpp"
#include "platform/colliders.hpp"
#include "platform/registry.hpp"
#include "world/damage_rule.hpp"

namespace zb {

void SlideOut::onOverlapBegin(Collider& other) {
    if (!damage::IsHero(other) || !PlayerController::Instance) return;
    PlayerController& pc = *PlayerController::Instance;
    // Clearing slidePressed below also makes a second overlap stop here.
    if (!pc.slidePressed) return;
    pc.EnableKeys();
    pc.continueSlide = false;
    pc.slidePressed = false;
    pc.SlideEnd();
    if (Player::Instance) Player::Instance->SlideEnd();
    // The controller carries these out on its next frame.
    if (pc.remeberJumpFromSlide) {
        // Cleared as it is used, so one remembered jump is not made again at the next passage.
        pc.remeberJumpFromSlide = false;
        pc.jumpNow = true;
    }
    if (pc.remeberHitFromSlide) {
        pc.remeberHitFromSlide = false;
        pc.hitNow = true;
    }
}

ZB_COMPONENT(SlideOut, );

}  // namespace zb
