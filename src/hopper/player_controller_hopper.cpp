/*
 * Adapts the shared hero controller to flying: it filters the frame step, replaces the jump and
 * the ground slide, and adds an immediate death. The body's clips are started through PlayerHopper
 * and the death menu through ManagerHopper, each skipped when absent.
 */
#include "hopper/player_controller_hopper.hpp"

#include "hopper/manager_hopper.hpp"
#include "hopper/player_hopper.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/registry.hpp"

namespace zb {

void PlayerControllerHopper::onCreate() {
    PlayerController::onCreate();
    Instance = this;
}

// The level's manager owns the time scale here (its pause), and the Messiah blink is not filled.
void PlayerControllerHopper::onFirstFrame() {
    startHero(false);
}

void PlayerControllerHopper::onFrame() {
    if (pause || !object().isLive()) return;
    PlayerController::onFrame();
}

void PlayerControllerHopper::Salta() {
    // The upward speed is set, not added, so a tap gives the same rise however fast he was
    // falling.
    moveDirection.y = static_cast<float>(doubleJumpForce);
    if (PlayerHopper::Instance) PlayerHopper::Instance->Salta();
}

void PlayerControllerHopper::groundSlideStep() {
    // A slide asked for in the air starts here on the ground, and the flag is cleared first so
    // that it starts once.
    if (playerSlideFromAir) {
        playerSlideFromAir = false;
        SlideStart();
        ChangeSlideButtonIconOn();
    }
    // Without an input service there are simply no touches, and the ending check below still runs.
    const InputState* in = Engine::current().service<InputState>();
    const int touches = in ? in->touchCount() : 0;
    if (touches > 0 && !slidePressed && !slideStayDown && !playerIsSlide && !disableKeysSlide &&
        !Stumble && PlayerMode == 0) {
        // Only touches that began on the slide button start a slide; the return leaves the ending
        // check to a later frame.
        for (int n = beganTouchesOn(SlideButton); n > 0; --n) SlideStart();
        return;
    }
    // Holding the slide button does not extend the slide: it ends once its second is up.
    if (slidePressed && !slideStayDown && !continueSlide && !disableKeysSlide && !Stumble &&
        !remeberHitFromSlide && !remeberJumpFromSlide) {
        slidePressed = false;
        playerIsSlide = false;
        ChangeSlideButtonIconOff();
        if (PlayerHopper::Instance) PlayerHopper::Instance->SlideEnd();
    }
}

void PlayerControllerHopper::PlayerDead() {
    // Cleared first: KillHeroOnTouch tests it, so a second pipe touched during the fall does not
    // start another death.
    playerAlive = false;
    playerDeadFall = true;
    if (PlayerHopper::Instance) PlayerHopper::Instance->DeadFall();
    if (ManagerHopper::Instance) ManagerHopper::Instance->StartMenuDead();
}

ZB_COMPONENT(PlayerControllerHopper,
             f.inherits<PlayerController>()
                 .field("playerDeadFall", &PlayerControllerHopper::playerDeadFall)
                 .message("PlayerDead", &PlayerControllerHopper::PlayerDead)
                 .message("Salta", &PlayerControllerHopper::Salta));

}  // namespace zb
