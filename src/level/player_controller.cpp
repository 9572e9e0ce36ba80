/*
 * Drives the hero frame by frame: onFrame chooses the grounded, air or dead step, then applies
 * gravity and moves him by moveDirection. The steps turn keys, touches and request flags such as
 * jumpNow into moves; a move sets the speed here and calls the body in Player for animation and
 * collider. Routines started by the moves change shared flags later, such as jumpCount 0.1 seconds
 * after a jump. The body sets flags here in return, among them run, shouldShake and playerIsDive,
 * and the next grounded step acts on them.
 */
#include "level/player_controller.hpp"

#include "level/hero_links.hpp"
#include "level/manager.hpp"
#include "level/player.hpp"
#include "level/score.hpp"
#include "platform/animator.hpp"
#include "platform/character_mover.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/physics_service.hpp"
#include "platform/registry.hpp"
#include "platform/resources.hpp"
#include "platform/screen_image.hpp"
#include "platform/sprite_renderer.hpp"

namespace zb {

namespace {

// The body is a required part of the hero; a missing one throws (and the engine logs it).
Player& body() {
    return *Player::Instance;
}

// The input of this frame; a run without an input service has no touches and no keys.
const InputState* currentInput() {
    return Engine::current().service<InputState>();
}

bool keyDown(const char* key) {
    const InputState* in = currentInput();
    return in && in->keyPressed(key);
}

bool keyHeld(const char* key) {
    const InputState* in = currentInput();
    return in && in->keyHeld(key);
}

// The slide keys act as the slide action button held: "s", the Down arrow, and the gamepad's
// B and pad-down, which arrive as "s".
bool slideKeyHeld() {
    return keyHeld("s") || keyHeld("down");
}

int touchCount() {
    const InputState* in = currentInput();
    return in ? in->touchCount() : 0;
}

constexpr float kGroundRay = 1000;

}  // namespace

void PlayerController::onCreate() {
    Instance = this;
}

void PlayerController::onFirstFrame() {
    time().timeScale = 1;
    startHero(true);
}

void PlayerController::startHero(bool fillMessiahBlink) {
    BorvikPray = engine().find("Player/BorvikPray");
    Borvik = engine().find("Player/Borvik");
    Messiah = engine().find("Player/Messiah");
    auto animatorAt = [this](const char* path) -> Animator* {
        Object* o = engine().find(path);
        return o ? o->component<Animator>() : nullptr;
    };
    if (Player::Instance) {
        body().borvikAnimation = animatorAt("Player/Borvik/BorvikAnimation");
        body().messiahAnimation = animatorAt("Player/Messiah/MessiahAnimation");
        // The body starts with the running figure's animator; SwitchBorvikToMessiah and
        // SwitchMessiahToBorvik change it together with the figure.
        body().playerAnimation = body().borvikAnimation;
    }

    if (fillMessiahBlink && HeroPowerModes::Instance) HeroPowerModes::Instance->findBlinkRenderers();

    // Only the praying figure shows until the start button.
    if (Borvik) Borvik->setLive(false);
    if (Messiah) Messiah->setLive(false);
    // The hero's own sprite stays off until PlayerAppear, 0.4 seconds later. deadStep also uses
    // this sprite to tell whether he is still in view.
    if (auto* r = component<SpriteRenderer>()) r->enabled = false;

    playerAlive = true;
    StumbleSpeed = 1.8f;
    run = pause = jumpNow = hitNow = playerDeadFall = playerInCave = Stumble = false;
    playerIsDive = playerIsSlide = playerSlideFromAir = slideStayDown = slidePressed = false;
    continueSlide = remeberJumpFromSlide = remeberHitFromSlide = false;
    disableKeysJump = disableKeysSlide = disableKeysHit = false;
    shouldShake = DeadFromFaithBar = KuzakNear = KuzakThouchPlayer = playerCantDie = false;
    playerNotOnGroundCanJumpFix = playerStartedLittleJump = heldAtStep_ = stepJumpPending_ = false;
    jumpCount = 0;
    PlayerMode = 0;
    // The forces are saved as they stand now, so they must have their normal values when this
    // runs.
    originalJumpForce = jumpForce;
    originalDoubleJumpForce = doubleJumpForce;

    PlayerPunchToFloorDistanceEffect =
        resources::loadPrefab("PrefabEffects/PlayerPunchToFloorDistanceEffect");
    JumpButtonObj = engine().find("JumpButton");
    HitButtonObj = engine().find("HitButton");
    SlideButtonObj = engine().find("SlideButton");
    JumpButton = JumpButtonObj ? JumpButtonObj->component<ScreenImage>() : nullptr;
    HitButton = HitButtonObj ? HitButtonObj->component<ScreenImage>() : nullptr;
    SlideButton = SlideButtonObj ? SlideButtonObj->component<ScreenImage>() : nullptr;
    controller = component<CharacterMover>();
    // Gives checkJumpDirection a real height to compare with on the first frame; otherwise he
    // could seem to have risen.
    playerPostionY = transform().position().y;

    startRoutine(PlayerAppear());
}

// ---- the per-frame step ----

void PlayerController::checkJumpDirection(float num) {
    // The margin of 1 unit hides small changes: from 100 to 102 counts as rising, from 100 to
    // 100.5 does not. Level running and falling both give 0. The stored height is replaced on each
    // call, so a second call in the same frame would compare equal heights and lose a rise.
    jumpDirection = playerPostionY + 1 < num ? 1 : 0;
    playerPostionY = num;
}

void PlayerController::onFrame() {
    // Paused, the hero takes no input: a jump or a punch pressed then would set the time scale of
    // the move and so end the pause under the pause menu.
    if (time().timeScale == 0) return;
    const float dt = time().delta;
    checkJumpDirection(transform().position().y);

    if (playerAlive) {
        Vec3 p = transform().position();
        // Keeps him in the plane z 0, whatever moved him since the last frame.
        transform().setPosition({p.x, p.y, 0});
        // While carried he glides towards the hand's point at z -100. The velocity field keeps the
        // speed of the glide between frames, which makes the motion smooth.
        if (hang) {
            p = transform().position();
            transform().setPosition({p.x, p.y, -100});
            transform().setPosition(smoothTowards(transform().position(),
                                               {HandOfGodPosX, HandOfGodPosY, -100}, velocity,
                                               smoothTime, dt));
        }
        if (controller->onGround())
            groundedStep(dt);
        else
            airStep();
        hitInputs(controller->onGround());
    }

    // Tested again instead of with an else, because airStep can end his life in this same frame.
    if (!playerAlive) deadStep(controller->onGround());

    if (hang) return;  // the Hand of God carries him: no gravity, no mover

    // The speed changes before the move uses it. With a gravity of 1000 and a frame of 0.02
    // seconds, an upward speed of 500 becomes 480 and he rises 9.6 units.
    moveDirection.y -= static_cast<float>(gravity) * dt;
    controller->move(Vec3{moveDirection.x, moveDirection.y, 0} * dt);
}

void PlayerController::groundedStep(float dt) {
    // Set by the body's PunchToFloor. The first grounded frame uses the flag up, so one punch
    // gives one shake.
    if (shouldShake) {
        shouldShake = false;
        if (HeroCamera::Instance) HeroCamera::Instance->Shake();
        afterShake();
    }

    // With a length of 5000, blinking starts once he is more than 4300 units past messiahStart,
    // and the mode ends past 5000. MessiahStartBlink keeps the blink loop from being started again
    // on the next frame. This runs only on the ground, so a mode that runs out during a jump lasts
    // until he lands.
    if (PlayerMode == 1 && HeroPowerModes::Instance) {
        HeroPowerModes& s = *HeroPowerModes::Instance;
        const float d = transform().position().x - s.messiahStart();
        const float e = s.messiahLength();
        if (d > e - HeroPowerModes::kBlinkLead && !MessiahStartBlink) {
            MessiahStartBlink = true;
            s.StartMessiahBlinkLoop();
        }
        if (PlayerMode == 1 && d > e) {
            MessiahStartBlink = false;
            s.BeginPlayerMode();
        }
    }

    // A grounded frame renews both jumps, which is why JumpEnumerator raises jumpCount only after
    // a delay.
    jumpCount = 0;
    canJump = true;

    // Standing still, as before the start or after a floor punch: the landing animations, jumps
    // and slides below are not handled.
    if (!run) {
        heldAtStep_ = stepJumpPending_ = false;
        moveDirection.x = 0;
        return;
    }

    // This also drops the fall speed built up so far. The jump code has to stay below it, because
    // Jump writes moveDirection.y and would be overwritten here.
    moveDirection = {1, 0};
    if (Stumble) {
        // The first stumble begins at 1.8 times the speed and loses 0.2 on each grounded running
        // frame: 1.8, 1.6, 1.4 and so on, until the factor drops below zero after about ten
        // frames. It is then set to 1, where a later stumble begins.
        moveDirection = {StumbleSpeed, 0};
        StumbleSpeed -= 0.2f;
        if (StumbleSpeed < 0) {
            Stumble = false;
            StumbleSpeed = 1;
        }
    }
    moveDirection = moveDirection * static_cast<float>(speed);

    const float x = transform().position().x;
    // Distance since the last grounded running frame divided by this frame's time: 4 units in 0.02
    // seconds make 200. The test of dt avoids a division by zero. An exact zero means he did not
    // advance at all, which counts as blocked unless KuzakNear is set.
    PlayerCurrentSpeed = dt > 0 ? (x - PlayerLastPosition) / dt : 0;
    PlayerLastPosition = x;
    heldAtStep_ = PlayerCurrentSpeed == 0 && !KuzakNear;
    if (heldAtStep_) {
        // Blocked: a slight upward push lifts him over small steps.
        moveDirection = Vec2{1, 0.1f} * static_cast<float>(speed);
    }

    // Landing animation.
    const Animator* anim = Player::Instance ? body().playerAnimation.get() : nullptr;
    const bool inRun = anim && anim->IsInState("Run");
    // The run is tested first, so a landing that starts it does not roll as well. A slide asked
    // for in the air skips both, because groundSlideStep starts it further down.
    if (!inRun && body().shouldRunOnLand && !playerSlideFromAir) {
        body().StartRunOnGround();
    } else if (playerIsDive && !playerSlideFromAir) {
        body().Roll();
        playerIsDive = false;
    }

    const bool jumpFree = jumpCount == 0 && !disableKeysJump && !Stumble;
    // A press that cannot jump is not lost during continueSlide: it is noted in
    // remeberJumpFromSlide, which also keeps groundSlideStep from ending the slide. The key and
    // touch branches below do the same.
    if (isJumpingNew) {
        if (jumpFree)
            jumpFromInput();
        else if (continueSlide)
            remeberJumpFromSlide = true;
    }
    // stepJumpPending_ stands for a press of the key made while the push over a step had him off
    // the ground. It is good for one grounded frame and is cleared whether or not the jump
    // happens.
    const bool jumpKey = moveKeys_ && (keyDown("w") || stepJumpPending_);
    stepJumpPending_ = false;
    if (jumpKey && jumpCount == 0 && !disableKeysJump && !Stumble) {
        jumpFromInput();
    } else if (moveKeys_ && keyHeld("w") && continueSlide) {
        remeberJumpFromSlide = true;
    }
    // A jump requested through this flag skips the key locks and the stumble test.
    if (jumpNow) {
        jumpNow = false;
        jumpFromInput();
    }
    if (touchCount() > 0) {
        // Worked out anew and not taken from jumpFree, since a jump made above has cleared the key
        // locks through the body.
        const bool free = jumpCount == 0 && !disableKeysJump && !Stumble;
        for (int n = beganTouchesOn(JumpButton); n > 0; --n) {
            if (free)
                jumpFromInput();
            else if (continueSlide)
                remeberJumpFromSlide = true;
        }
    }

    groundSlideStep();
}

// A short tap still gives a slide of one second, because slideStayDown blocks the end until
// SlideStayDownCount clears it. A longer hold keeps him down until release, and while slidePressed
// is up a held key starts no second slide. A remembered jump or hit, or continueSlide, also holds
// back the end.
void PlayerController::groundSlideStep() {
    if (isSlidingNew || slideKeyHeld()) {
        if (!slidePressed && !slideStayDown && !playerIsSlide && !disableKeysSlide && !Stumble &&
            PlayerMode == 0)
            SlideStart();
    } else if (slidePressed && !slideStayDown && !continueSlide && !remeberHitFromSlide &&
               !remeberJumpFromSlide) {
        slidePressed = false;
        playerIsSlide = false;
        ChangeSlideButtonIconOff();
        body().SlideEnd();
    }

    // The slide asked for in the air starts on landing, without the tests of key locks and mode
    // used above.
    if (playerSlideFromAir) {
        playerSlideFromAir = false;
        SlideStart();
        ChangeSlideButtonIconOn();
    }
}

void PlayerController::jumpFromInput() {
    // Cleared before the jump; otherwise groundSlideStep, later in the same frame, could play
    // SlideEnd over it.
    slidePressed = false;
    Jump();
    ChangeJumpButtonIcon();
}

void PlayerController::airStep() {
    // Restores the upward speed on airborne frames during the 0.1 seconds that PlayerBounce
    // allows, so gravity slows him only afterwards.
    if (playerBounce) moveDirection.y = 500;

    // Running off a ledge.
    if (jumpDirection == 0 && jumpCount == 0 && controller->velocity().y < -100 && run &&
        !playerDeadFall && !playerIsDive && !playerIsSlide && !playerStartedLittleJump) {
        // A fall slower than 100 units per second, as over a small bump, does not get here. The
        // flag gives one fall animation per ledge; RunCompleteDelegate clears it once he runs
        // again.
        playerStartedLittleJump = true;
        body().LittleJump();
    }

    const int touches = touchCount();
    if (touches > 0 && !disableKeysSlide) {
        for (int n = beganTouchesOn(SlideButton); n > 0; --n) {
            // Kept for the landing: groundedStep then skips run and roll, and groundSlideStep
            // starts the slide.
            playerSlideFromAir = true;
            body().preventPlayerRoll = true;
        }
    }

    if (isJumpingNew) {
        // With no jump counted yet, a jump in the air is allowed only in the half second after he
        // stands up from a slide, when the lift may have him off the ground. The second jump needs
        // a count of 1. JumpEnumerator leaves doubleJumpNum at 1, so isJumpingNew alone does not
        // pass the test for more than 1.
        if (jumpCount == 0 && canJump && playerNotOnGroundCanJumpFix) {
            Jump();
            ChangeJumpButtonIcon();
        } else if (doubleJumpNum > 1 && jumpCount == 1 && canJump && doubleJumpEnabled) {
            Salta();  // the main hero's clears the press count
        }
    }

    if (moveKeys_ && keyDown("w")) {
        if (jumpCount == 0 && canJump && playerNotOnGroundCanJumpFix) {
            Jump();
            ChangeJumpButtonIcon();
        } else if (jumpCount == 1 && canJump && doubleJumpEnabled) {
            Salta();
        } else if (heldAtStep_ && jumpCount == 0) {
            // He is off the ground only because of the push over a step, so the press waits for
            // the next grounded frame.
            stepJumpPending_ = true;
        }
    }

    if (touches > 0) {
        // Which move the touches make is decided once; each began touch then makes it.
        const int n = beganTouchesOn(JumpButton);
        if (jumpCount == 1) {
            if (canJump && doubleJumpEnabled)
                for (int i = 0; i < n; ++i) {
                    Salta();
                    ChangeJumpButtonIcon();
                }
        } else if (jumpCount == 0 && canJump && playerNotOnGroundCanJumpFix) {
            for (int i = 0; i < n; ++i) {
                Jump();
                ChangeJumpButtonIcon();
            }
        }
    }

    // Below kPitLine and outside a cave the fall is deadly. playerDeadFall is set at once, so this
    // happens one time and the pit branch of deadStep stays shut for the same fall.
    if (!playerDeadFall && transform().position().y < kPitLine && !playerInCave) {
        playerAlive = false;
        playerDeadFall = true;
        // The fall takes every life left: the hearts say so under the death menu.
        if (Score::Instance && Score::Instance->life > 0)
            Score::Instance->ChangeFaithBar(-Score::Instance->life);
        body().DeadFall();
        if (Manager::Instance) Manager::Instance->StartMenuDead();
    }
}

bool PlayerController::hitAllowed() const {
    // Only the hit lock counts here; the jump and slide locks do not stop a hit. Any PlayerMode
    // other than 0 does.
    return run && !disableKeysHit && PlayerMode == 0 && !Stumble;
}

// On the ground, or with KuzakThouchPlayer set, he punches and a slide ends. Otherwise canJump
// decides: it is still true after a single jump, which gives the spin kick, and false after Salta,
// which gives the floor punch. With punchEnabled off, a grounded hit goes through this same
// choice. The button lights up even if the chosen move is disabled.
void PlayerController::hitAction(bool grounded) {
    if ((grounded || KuzakThouchPlayer) && punchEnabled) {
        playerIsSlide = false;
        slidePressed = false;
        ChangeSlideButtonIconOff();
        PlayerHit = true;
        body().Hit();
    } else if (canJump) {
        if (kickEnabled) body().SpinKick();
    } else if (punchToFloorEnabled) {
        PunchToFloor();
        // Replaces the vertical speed outright, so what was left of the jump does not delay the
        // punch.
        moveDirection.y = static_cast<float>(punchToFloorForce);
    }
    ChangeHitButtonIcon();
}

void PlayerController::hitInputs(bool grounded) {
    // A slide counts as ground here, so a hit during it is a punch even if he is briefly in the
    // air. A hit refused during continueSlide is remembered, like a jump.
    if (isHitNew) {
        if (hitAllowed())
            hitAction(grounded || playerIsSlide);
        else if (continueSlide && punchEnabled)
            remeberHitFromSlide = true;
    }
    if (moveKeys_ && keyDown("d")) {
        if (hitAllowed())
            hitAction(controller->onGround() || playerIsSlide);
        else if (continueSlide && punchEnabled)
            remeberHitFromSlide = true;
    }
    // A punch requested by flag skips hitAllowed. While punching is disabled the request stays set
    // and waits.
    if (hitNow && punchEnabled) {
        hitNow = false;
        playerIsSlide = false;
        slidePressed = false;
        ChangeSlideButtonIconOff();
        PlayerHit = true;
        body().Hit();
    }
    if (touchCount() > 0) {
        const int n = beganTouchesOn(HitButton);
        if (hitAllowed()) {
            for (int i = 0; i < n; ++i)
                hitAction(controller->onGround());  // a slide in the air is airborne here
        } else if (continueSlide && punchEnabled && n > 0) {
            remeberHitFromSlide = true;
        }
    }
}

// Runs on each unpaused frame after death, while gravity still acts. With DeadFromFaithBar set in
// the air, he keeps falling until he lands or passes the pit line. Both ways clear the flag, so
// the menu is opened once.
void PlayerController::deadStep(bool grounded) {
    if (grounded) {
        if (DeadFromFaithBar) DeadFromFaithBarFn();
        moveDirection.x = 0;
    } else if (DeadFromFaithBar && !playerDeadFall && transform().position().y < kPitLine &&
               !playerInCave) {
        deadFromFaithBarWithoutGround();
    }
    // Out of view he is removed. Several DestroyPlayer routines can be running at once, but the
    // menu opens only for one that still finds DeadFromFaithBar set, and that one clears it.
    auto* r = component<SpriteRenderer>();
    if (r && !r->isVisible()) startRoutine(DestroyPlayer());
}

void PlayerController::deadFromFaithBarWithoutGround() {
    DeadFromFaithBar = false;
    playerDeadFall = true;
    body().DeadFall();
    if (Manager::Instance) Manager::Instance->StartMenuDead();
}

// Counts the fingers that came down on the image in this frame, so two at once give 2. A missing
// image or input service gives 0.
int PlayerController::beganTouchesOn(const Ref<ScreenImage>& image) const {
    const InputState* in = currentInput();
    if (!in || !image) return 0;
    int n = 0;
    for (int i = 0; i < in->touchCount(); ++i) {
        const Touch& t = in->touchAt(i);
        if (t.phase == TouchPhase::Began && image->HitTest(t.position)) ++n;
    }
    return n;
}

// ---- moves ----

void PlayerController::Jump() {
    // jumpCount is not raised here but by JumpEnumerator, 0.1 seconds later. He can still be
    // grounded on the frame after the jump, and groundedStep would set the count back to 0.
    heldAtStep_ = false;
    ChangeSlideButtonIconOff();
    playerIsSlide = false;
    moveDirection.y = static_cast<float>(jumpForce);
    body().Jump();
    startRoutine(JumpEnumerator());
}

// Ends the air jumps: with canJump false, a later press passes no jump test in airStep until
// groundedStep sets it again. It also turns the next hit in the air into a floor punch.
void PlayerController::Salta() {
    canJump = false;
    jumpCount = 0;
    doubleJumpNum = 0;
    moveDirection.y = static_cast<float>(doubleJumpForce);
    body().Salta();
}

// Raises the three slide flags together before the body lowers the collider, and starts the
// routine that gives the slide its shortest length. A punch still in progress ends here.
void PlayerController::SlideStart() {
    PlayerHit = false;
    slidePressed = playerIsSlide = slideStayDown = true;
    startRoutine(SlideStayDownCount());
    ChangeSlideButtonIconOn();
    body().SlideStart();
}

void PlayerController::SlideEnd() {
    playerIsSlide = false;
    ChangeSlideButtonIconOff();
}

void PlayerController::PunchToFloor() {
    body().PunchToFloor();
}

// ---- button images ----

void PlayerController::setImage(const Ref<ScreenImage>& image, const char* texture) {
    if (image) image->SetTexture(texture);
}

// Lights the button for 0.3 seconds, however long the press lasts.
void PlayerController::ChangeJumpButtonIcon() {
    setImage(JumpButton, "Images/Gui/JumpOn");
    startRoutine(ChangeJumpButtonIconEnumerator());
}

void PlayerController::ChangeHitButtonIcon() {
    setImage(HitButton, "Images/Gui/HitOn");
    startRoutine(ChangeHitButtonIconEnumerator());
}

void PlayerController::ChangeSlideButtonIconOn() {
    setImage(SlideButton, "Images/Gui/SlideOn");
}

void PlayerController::ChangeSlideButtonIconOff() {
    setImage(SlideButton, "Images/Gui/SlideOff");
}

void PlayerController::ChangeRefreshButtonIcon() {
    setImage(SlideButton, "Images/Gui/RestartOff");
    startRoutine(ChangeRefreshButtonIconEnumerator());
}

// ---- deaths, effects, keys ----

void PlayerController::DeadFromFaithBarFn() {
    // Cleared first, because deadStep calls this on a grounded frame as long as the flag is set.
    DeadFromFaithBar = false;
    body().DeadFromFaithBarFn();
    if (Manager::Instance) Manager::Instance->StartMenuDead();
}

void PlayerController::afterShake() {
    const Vec3 p = transform().position();
    if (PlayerPunchToFloorDistanceEffect)
        engine().spawn(PlayerPunchToFloorDistanceEffect, {p.x, p.y + 10, 0},
                             transform().rotation());
    // No roll may follow the floor punch. He stands still, with run cleared by the body, until the
    // routine starts the run 0.7 seconds later.
    playerIsDive = false;
    startRoutine(afterShakeEnumerator());
}

// The locks stop input only; a request through jumpNow or hitNow gets past them.
void PlayerController::DisableKeys() {
    disableKeysHit = disableKeysJump = disableKeysSlide = true;
}

void PlayerController::EnableKeys() {
    disableKeysHit = disableKeysJump = disableKeysSlide = false;
}

void PlayerController::DisableKeysJump(bool booly) {
    disableKeysJump = booly;
}

void PlayerController::DisableKeysSlide(bool booly) {
    disableKeysSlide = booly;
}

void PlayerController::PlayerBounce() {
    playerBounce = true;
    body().Bounce();
    startRoutine(PlayerBounceEnumerator());
}

// ---- power-ups and hazards ----

void PlayerController::StartHandOfGod() {
    // From now on onFrame pulls him to the hand and skips gravity and the mover.
    hang = true;
    body().Hang();
    if (HeroButtons::Instance) HeroButtons::Instance->SlideDown();
}

// Leaves him diving, so he rolls when he lands. The routine clears playerCantDie 2 seconds later
// but does not set it.
void PlayerController::EndHandOfGod() {
    hang = false;
    body().Dive();
    if (HeroButtons::Instance) HeroButtons::Instance->SlideUp();
    startRoutine(SetPlayerCantDie());
}

void PlayerController::StartPlayerCantDie() {
    playerCantDie = true;
    startRoutine(SetPlayerCantDie());
}

// A plain method around the routine, used for the message SetPlayerCantDie. It only schedules the
// clearing of the flag, while StartPlayerCantDie sets it first.
void PlayerController::startSetPlayerCantDie() {
    startRoutine(SetPlayerCantDie());
}

bool PlayerController::CheckIfGroundDown() {
    // At any depth: the carried hero hangs out of the track's plane.
    return Physics::castRay(transform().position(), {0, -1, 0}, kGroundRay);
}

// ---- figures ----

void PlayerController::SwitchPrayToBorvik() {
    if (BorvikPray) BorvikPray->setLive(false);
    // The running figure goes live before StartRunOnGround, so that Run plays on an active figure.
    if (Borvik) Borvik->setLive(true);
    body().StartRunOnGround();
}

void PlayerController::SwitchBorvikToMessiah() {
    if (Borvik) Borvik->setLive(false);
    if (Messiah) Messiah->setLive(true);
    // From here on the body's play and the landing test in groundedStep use this figure's
    // animator; with the old one they would work on a hidden figure.
    body().playerAnimation = body().messiahAnimation;
}

void PlayerController::SwitchMessiahToBorvik() {
    if (Messiah) Messiah->setLive(false);
    if (Borvik) Borvik->setLive(true);
    body().playerAnimation = body().borvikAnimation;
}

// ---- timed routines ----

Routine PlayerController::JumpEnumerator() {
    // After this delay he has normally left the ground, so groundedStep no longer resets the
    // count, and a count of 1 opens the second jump.
    co_await wait(0.1f);
    jumpCount = 1;
    doubleJumpNum = 1;
}

Routine PlayerController::SlideStayDownCount() {
    co_await wait(1);
    slideStayDown = false;
}

Routine PlayerController::afterShakeEnumerator() {
    co_await wait(0.7f);
    body().StartRunOnGround();
    // Ends the tighter camera follow that the body's PunchToFloor set to 0.1.
    if (HeroCamera::Instance) HeroCamera::Instance->setFollowTime(0.3f);
}

Routine PlayerController::ChangeJumpButtonIconEnumerator() {
    co_await wait(0.3f);
    setImage(JumpButton, "Images/Gui/JumpOff");
}

Routine PlayerController::ChangeHitButtonIconEnumerator() {
    co_await wait(0.3f);
    setImage(HitButton, "Images/Gui/HitOff");
}

Routine PlayerController::ChangeRefreshButtonIconEnumerator() {
    co_await wait(0.3f);
    setImage(SlideButton, "Images/Gui/RestartOn");
}

Routine PlayerController::PlayerBounceEnumerator() {
    co_await wait(0.1f);
    playerBounce = false;
}

Routine PlayerController::SetPlayerCantDie() {
    co_await wait(2);
    playerCantDie = false;
}

Routine PlayerController::PlayerAppear() {
    co_await wait(0.4f);
    if (auto* r = component<SpriteRenderer>()) r->enabled = true;
}

Routine PlayerController::DestroyPlayer() {
    co_await wait(0.2f);
    // Lives that ran out in the air never reach a grounded frame; open the menu before the
    // hero's per-frame work stops for good.
    if (DeadFromFaithBar) deadFromFaithBarWithoutGround();
    object().setLive(false);
}

// The message names are strings of their own and need not match the methods: SetPlayerCantDie
// leads to startSetPlayerCantDie, not to the routine of that name.
ZB_COMPONENT(PlayerController,
             f.field("punchEnabled", &PlayerController::punchEnabled)
                 .field("punchToFloorEnabled", &PlayerController::punchToFloorEnabled)
                 .field("kickEnabled", &PlayerController::kickEnabled)
                 .field("doubleJumpEnabled", &PlayerController::doubleJumpEnabled)
                 .field("speed", &PlayerController::speed)
                 .field("jumpForce", &PlayerController::jumpForce)
                 .field("doubleJumpForce", &PlayerController::doubleJumpForce)
                 .field("messiahJumpForce", &PlayerController::messiahJumpForce)
                 .field("messiahDoubleJumpForce", &PlayerController::messiahDoubleJumpForce)
                 .field("punchToFloorForce", &PlayerController::punchToFloorForce)
                 .field("gravity", &PlayerController::gravity)
                 .field("HitPower", &PlayerController::HitPower)
                 .field("KickPower", &PlayerController::KickPower)
                 .field("PunchToFloorPower", &PlayerController::PunchToFloorPower)
                 .field("canJump", &PlayerController::canJump)
                 .field("PopUp", &PlayerController::PopUp)
                 .field("smoothTime", &PlayerController::smoothTime)
                 .message("Jump", &PlayerController::Jump)
                 .message("Salta", &PlayerController::Salta)
                 .message("SlideStart", &PlayerController::SlideStart)
                 .message("SlideEnd", &PlayerController::SlideEnd)
                 .message("PunchToFloor", &PlayerController::PunchToFloor)
                 .message("ChangeJumpButtonIcon", &PlayerController::ChangeJumpButtonIcon)
                 .message("ChangeHitButtonIcon", &PlayerController::ChangeHitButtonIcon)
                 .message("ChangeSlideButtonIconOn", &PlayerController::ChangeSlideButtonIconOn)
                 .message("ChangeSlideButtonIconOff", &PlayerController::ChangeSlideButtonIconOff)
                 .message("ChangeRefreshButtonIcon", &PlayerController::ChangeRefreshButtonIcon)
                 .message("DeadFromFaithBarFn", &PlayerController::DeadFromFaithBarFn)
                 .message("afterShake", &PlayerController::afterShake)
                 .message("DisableKeys", &PlayerController::DisableKeys)
                 .message("EnableKeys", &PlayerController::EnableKeys)
                 .message("DisableKeysJump", &PlayerController::DisableKeysJump)
                 .message("DisableKeysSlide", &PlayerController::DisableKeysSlide)
                 .message("PlayerBounce", &PlayerController::PlayerBounce)
                 .message("StartHandOfGod", &PlayerController::StartHandOfGod)
                 .message("EndHandOfGod", &PlayerController::EndHandOfGod)
                 .message("StartPlayerCantDie", &PlayerController::StartPlayerCantDie)
                 .message("SetPlayerCantDie", &PlayerController::startSetPlayerCantDie)
                 .message("SwitchPrayToBorvik", &PlayerController::SwitchPrayToBorvik)
                 .message("SwitchBorvikToMessiah", &PlayerController::SwitchBorvikToMessiah)
                 .message("SwitchMessiahToBorvik", &PlayerController::SwitchMessiahToBorvik)
                 .message("checkJumpDirection", &PlayerController::checkJumpDirection));

}  // namespace zb
