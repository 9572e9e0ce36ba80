/*
 * Carries out the hero's moves on the figure: a move plays an animation state, often changes the
 * time scale, and sets the flags that decide what happens at landing. PlayerController calls these
 * methods and reads the flags back; shouldRunOnLand leads to StartRunOnGround, while playerIsDive
 * in the controller leads to Roll. A slide lowers the collider and sets wasSlideSetPosition, and a
 * later move restores it through standUpFirst. The delegates chain one animation state to the next
 * or return him to the run.
 */
#include "level/player.hpp"

#include "data/sound.hpp"
#include "level/hero_links.hpp"
#include "level/player_controller.hpp"
#include "platform/animator.hpp"
#include "platform/character_mover.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"
#include "platform/resources.hpp"

namespace zb {

namespace {

// The controller is a required part of the hero; a missing one throws (and the engine logs it).
PlayerController& ctl() {
    return *PlayerController::Instance;
}

// Each sound is skipped when the scene has no sound player.
template <class Fn>
void sound(Fn&& fn) {
    if (Sound::Instance) fn(*Sound::Instance);
}

}  // namespace

void Player::onCreate() {
    Instance = this;
}

void Player::onFirstFrame() {
    PlayerObj = engine().find("Player");
    shouldRunOnLand = true;
    PlayerKick = false;
    wasSlideSetPosition = false;
    BoxGroundPunchToFloor = false;
    Zal = resources::loadPrefab("PrefabEffects/Zal");
    PlayerHitEffectBack = resources::loadPrefab("PrefabEffects/PlayerHitEffectBack");
    PlayerHitEffectFront = resources::loadPrefab("PrefabEffects/PlayerHitEffectFront");
    PlayerGotHitEffect = resources::loadPrefab("PrefabEffects/PlayerGotHitEffect");
    controller = PlayerObj ? PlayerObj->component<CharacterMover>() : nullptr;
    // The overlay is optional: without the object or its component, StartBlood does nothing.
    Blood = engine().find("Blood");
    BloodScript = Blood ? Blood->component<HeroHurtFlash>() : nullptr;
}

// ---- helpers ----

void Player::play(const char* state) {
    if (playerAnimation) playerAnimation->Play(state);
}

// Changes the game clock and not just the animation speed, with the defaults to 1.5 instead of 1.
// StartRunOnGround, RunCompleteDelegate and stopAsDead bring back regularTimeScale.
void Player::moveTimeScale() {
    time().timeScale = newTimeScale;
}

// The guard matters because setRunBoundBox lifts the hero by 10 units: without it a jump or a hit
// out of the normal run would raise him too.
void Player::standUpFirst() {
    if (wasSlideSetPosition) setRunBoundBox();
}

void Player::zoomIn() {
    if (HeroCamera::Instance) HeroCamera::Instance->requestZoom(true);
}

void Player::zoomOut() {
    if (HeroCamera::Instance) HeroCamera::Instance->requestZoom(false);
}

void Player::setMoverHeight(float height) {
    // The body may be asked to move before its own start (the start button wakes the figure).
    if (!controller && PlayerController::Instance)
        controller = PlayerController::Instance->controller;
    if (controller) controller->height = height;
}

bool Player::alive() const {
    return ctl().playerAlive;
}

// Effects take the body's own rotation; an empty prefab creates nothing.
void Player::createAt(const Prefab& prefab, Vec3 position) {
    if (prefab) engine().spawn(prefab, position, transform().rotation());
}

void Player::createZal() {
    const Vec3 p = transform().position();
    createAt(Zal, {p.x, p.y + 170, -100});
}

void Player::deathSound() {
    sound([](Sound& s) { s.PlayAudioHaloshes(); });
}

// Undoes the low collider of SlideStart. The flag is cleared first, so a nested standUpFirst does
// not lift him twice. The lift can take him off the ground for a moment, so
// playerNotOnGroundCanJumpFix allows a jump in the air for the next 0.5 seconds. BeginMessiahMode
// comes last, when the collider has its running height again.
void Player::setRunBoundBox() {
    wasSlideSetPosition = false;
    // Lift the hero first so that the taller collider does not start inside the ground. The
    // figure (and so the body) may sit below the hero's centre: lift "Player" from where it is.
    if (!PlayerObj) PlayerObj = engine().find("Player");
    if (PlayerObj) PlayerObj->transform.shift({0, 10, 0});
    setMoverHeight(kRunHeight);
    ctl().playerNotOnGroundCanJumpFix = true;
    startRoutine(SetPlayerNotOnGroundCanJumpFix(this));
    if (messiahAfterSlide_ && HeroPowerModes::Instance &&
        HeroPowerModes::Instance->messiahAwaitsSlideEnd())
        HeroPowerModes::Instance->BeginMessiahMode();
}

// ---- moves ----

void Player::StartRunOnGround() {
    // The controller calls this on landing when shouldRunOnLand is set and he is not in the Run
    // state; clearing that flag below keeps it from repeating on later grounded frames. It also
    // ends a hit, kick or slide and sets run, which PunchToFloor had cleared.
    standUpFirst();
    time().timeScale = regularTimeScale;
    ctl().PlayerHit = false;
    PlayerKick = false;
    ctl().playerIsSlide = false;
    sound([](Sound& s) { s.PlayAudioLand(); });
    play("Run");
    ctl().run = true;
    shouldRunOnLand = false;
    zoomIn();
}

// Works once per dive: it sets preventPlayerRoll itself, and Dive, Bounce or a fall in PlayerMode
// 1 clears it again. A slide touch in the air sets the same flag, so he lands in the slide and not
// in a roll.
void Player::Roll() {
    if (preventPlayerRoll) return;
    preventPlayerRoll = true;
    moveTimeScale();
    play("Roll");
    zoomIn();
    shouldRunOnLand = false;
}

void Player::Jump() {
    moveTimeScale();
    // Key locks end here, as they do in SlideStart, so a lock set by the controller's DisableKeys
    // lasts at most until one of these two moves.
    ctl().disableKeysHit = false;
    ctl().disableKeysJump = false;
    ctl().disableKeysSlide = false;
    play("Jump");
    standUpFirst();
    shouldRunOnLand = true;
}

void Player::Salta() {
    moveTimeScale();
    play("Salta");
    zoomOut();
    shouldRunOnLand = true;
}

void Player::SlideStart() {
    // Records that the collider goes low, 30 instead of 77.7, so that the next standUpFirst
    // restores it.
    wasSlideSetPosition = true;
    moveTimeScale();
    ctl().disableKeysHit = false;
    ctl().disableKeysJump = false;
    ctl().disableKeysSlide = false;
    sound([](Sound& s) { s.PlayAudioSlide(); });
    play("SlideStart");
    setMoverHeight(kSlideHeight);
    shouldRunOnLand = false;
}

// Only plays the animation. The collider stays low until RunCompleteDelegate or another move calls
// standUpFirst.
void Player::SlideEnd() {
    play("SlideEnd");
}

void Player::Hit() {
    standUpFirst();
    moveTimeScale();
    play("Hit");
    shouldRunOnLand = false;
}

void Player::SpinKick() {
    // Stays true until StartRunOnGround or RunCompleteDelegate, so the kick covers the rest of the
    // flight.
    PlayerKick = true;
    moveTimeScale();
    play("SpinKick");
    shouldRunOnLand = true;
}

// Clears run so that the controller's grounded step holds him in place after the impact;
// afterShakeEnumerator there starts the run again. The first grounded frame uses up shouldShake,
// and BoxGroundPunchToFloor stays up for 0.5 seconds. The camera follows with the shorter
// smoothing time of 0.1 until the controller sets 0.3.
void Player::PunchToFloor() {
    shouldRunOnLand = false;
    BoxGroundPunchToFloor = true;
    ctl().shouldShake = true;
    ctl().run = false;
    time().timeScale = 2;
    sound([](Sound& s) { s.PlayAudioPunchToFloor(); });
    if (HeroCamera::Instance) HeroCamera::Instance->setFollowTime(0.1f);
    play("PunchToFloor");
    startRoutine(PunchToFloorEnumerator(this));
}

// Allows one roll, and playerIsDive makes the controller ask for it at landing. shouldRunOnLand
// must be false, as the controller tests the run first and it would win.
void Player::Dive() {
    preventPlayerRoll = false;
    ctl().playerIsDive = true;
    shouldRunOnLand = false;
    moveTimeScale();
    play("Dive");
}

void Player::Bounce() {
    if (standUpOnLittleJump_) standUpFirst();
    preventPlayerRoll = false;
    ctl().playerIsDive = true;
    shouldRunOnLand = false;
    moveTimeScale();
    // When he bounces again while Bounce is still the active state, BounceHold is played in
    // between, and BounceHoldDelegate goes back to Bounce.
    const bool bouncing = playerAnimation && playerAnimation->IsInState("Bounce");
    play(bouncing ? "BounceHold" : "Bounce");
    zoomOut();
}

void Player::Hang() {
    play("Hang");
    zoomOut();
}

void Player::LittleJump() {
    if (standUpOnLittleJump_) standUpFirst();
    play("FallToGround");
    shouldRunOnLand = true;
}

// Cancels a pending shake, so a floor punch that ends in a pit does not shake the camera.
// playerAlive is not touched here; the controller's airStep clears it before the call.
void Player::DeadFall() {
    ctl().shouldShake = false;
    shouldRunOnLand = false;
    moveTimeScale();
    createZal();
    deathSound();
    play("DeadFall");
}

// Unlike Dead, this creates no Zal, and it stands him up first in case he dies in a slide.
void Player::DeadFromFaithBarFn() {
    standUpFirst();
    stopAsDead();
    deathSound();
    play("Dead");
}

void Player::stopAsDead() {
    const Vec3 p = transform().position();
    transform().setPosition({p.x, p.y, 10});
    shouldRunOnLand = false;
    ctl().playerAlive = false;
    ctl().run = false;
    time().timeScale = regularTimeScale;
}

// ---- hazards and enemies ----

void Player::PlayerStumble() {
    // A dead hero is left alone, so his death animation is not replaced. For a living one, Stumble
    // makes the controller's grounded step slow him down and refuse jumps, hits and slides until
    // it ends.
    if (!alive()) return;
    standUpFirst();
    PlayerGotHitEffectStart();
    sound([](Sound& s) { s.PlayAudioStumble(); });
    shouldRunOnLand = false;
    moveTimeScale();
    play("StumbleFull");
    ctl().Stumble = true;
    StartBlood();
}

void Player::PlayerGotHit() {
    if (!alive()) return;
    play("PlayerGotHit");
    StartBlood();
}

void Player::PlayerGotHitEffectStart() {
    const Vec3 p = transform().position();
    createAt(PlayerGotHitEffect, {p.x - 10, p.y + 30, 0});
    StartBlood();
}

void Player::PlayerHitEffect() {
    const Vec3 p = transform().position();
    createAt(PlayerHitEffectBack, {p.x + 90, p.y + 50, 0});
    createAt(PlayerHitEffectFront, {p.x + 140, p.y + 50, 0});
}

void Player::StartBlood() {
    if (BloodScript) BloodScript->StartBlood();
}

// ---- animation events ----

void Player::RunCompleteDelegate() {
    // A late animation event must not restart the run after death. Otherwise this does the work of
    // StartRunOnGround and also clears playerStartedLittleJump, which lets the next ledge start a
    // fall again.
    if (!alive()) return;
    standUpFirst();
    ctl().playerIsSlide = false;
    time().timeScale = regularTimeScale;
    sound([](Sound& s) { s.PlayAudioLand(); });
    play("Run");
    ctl().run = true;
    shouldRunOnLand = false;
    zoomIn();
    ctl().PlayerHit = false;
    PlayerKick = false;
    ctl().playerStartedLittleJump = false;
}

// Outside PlayerMode 1 the controller answers shouldRunOnLand with StartRunOnGround; in mode 1 it
// finds playerIsDive instead and calls Roll.
void Player::FallToGroundCompleteDelegate() {
    moveTimeScale();
    play("FallToGround");
    shouldRunOnLand = true;
    if (ctl().PlayerMode == 1) {
        // The donkey rider rolls on landing instead of switching straight to the run.
        ctl().playerIsDive = true;
        shouldRunOnLand = false;
        preventPlayerRoll = false;
    }
}

void Player::SlideStartCompleteDelegate() {
    play("SlideLoop");
}

void Player::BounceHoldDelegate() {
    play("Bounce");
}

void Player::ZalCompleteDelegate() {
    createZal();
}

void Player::Dead() {
    stopAsDead();
    createZal();
    deathSound();
    play("Dead");
}

// ---- timed routines ----

void Player::startRoutine(Routine routine) {
    PlayerController* c = PlayerController::Instance.get();
    if (c && c->isRunning())
        c->startRoutine(std::move(routine));
    else
        startRoutine(std::move(routine));
}

// The body may be gone when the wait ends, so self is tested before use.
Routine Player::PunchToFloorEnumerator(Ref<Player> self) {
    co_await wait(0.5f);
    if (self) self->BoxGroundPunchToFloor = false;
}

Routine Player::SetPlayerNotOnGroundCanJumpFix(Ref<Player> self) {
    co_await wait(0.5f);
    if (self) ctl().playerNotOnGroundCanJumpFix = false;
}

ZB_COMPONENT(Player,
             f.field("playerAnimation", &Player::playerAnimation)
                 .field("borvikAnimation", &Player::borvikAnimation)
                 .field("messiahAnimation", &Player::messiahAnimation)
                 .field("regularTimeScale", &Player::regularTimeScale)
                 .field("newTimeScale", &Player::newTimeScale)
                 .field("shouldRunOnLand", &Player::shouldRunOnLand)
                 .field("preventPlayerRoll", &Player::preventPlayerRoll)
                 .message("StartRunOnGround", &Player::StartRunOnGround)
                 .message("Roll", &Player::Roll)
                 .message("Jump", &Player::Jump)
                 .message("Salta", &Player::Salta)
                 .message("SlideStart", &Player::SlideStart)
                 .message("SlideEnd", &Player::SlideEnd)
                 .message("Hit", &Player::Hit)
                 .message("SpinKick", &Player::SpinKick)
                 .message("PunchToFloor", &Player::PunchToFloor)
                 .message("Dive", &Player::Dive)
                 .message("Bounce", &Player::Bounce)
                 .message("Hang", &Player::Hang)
                 .message("LittleJump", &Player::LittleJump)
                 .message("DeadFall", &Player::DeadFall)
                 .message("DeadFromFaithBarFn", &Player::DeadFromFaithBarFn)
                 .message("PlayerStumble", &Player::PlayerStumble)
                 .message("PlayerGotHit", &Player::PlayerGotHit)
                 .message("PlayerGotHitEffectStart", &Player::PlayerGotHitEffectStart)
                 .message("PlayerHitEffect", &Player::PlayerHitEffect)
                 .message("StartBlood", &Player::StartBlood)
                 .message("RunCompleteDelegate", &Player::RunCompleteDelegate)
                 .message("FallToGroundCompleteDelegate", &Player::FallToGroundCompleteDelegate)
                 .message("SlideStartCompleteDelegate", &Player::SlideStartCompleteDelegate)
                 .message("BounceHoldDelegate", &Player::BounceHoldDelegate)
                 .message("ZalCompleteDelegate", &Player::ZalCompleteDelegate)
                 .message("Dead", &Player::Dead));

}  // namespace zb
