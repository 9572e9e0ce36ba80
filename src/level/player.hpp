// Player: the hero's body — plays his animation states, sets the time scale for each move,
// resizes his collider for slides and creates the hit, got-hit and death effects.
#pragma once

#include "platform/object.hpp"
#include "platform/prefab.hpp"
#include "platform/routine.hpp"

namespace zb {

class Animator;
class CharacterMover;
class HeroHurtFlash;

class Player : public Component {
  public:
    static inline Ref<Player> Instance;

    // Collider heights of the hero's mover.
    static constexpr float kSlideHeight = 30;
    static constexpr float kRunHeight = 77.7f;

    Prefab Zal;  // "PrefabEffects/Zal", the death marker 170 units above the hero
    Ref<Animator> playerAnimation;  // the active figure's animator
    Ref<Animator> borvikAnimation;
    Ref<Animator> messiahAnimation;
    Ref<CharacterMover> controller;  // the mover of "Player"
    float regularTimeScale = 1;
    float newTimeScale = 1.5f;
    bool shouldRunOnLand = true;
    bool PlayerKick = false;
    bool wasSlideSetPosition = false;
    bool BoxGroundPunchToFloor = false;
    bool preventPlayerRoll = false;
    Prefab PlayerHitEffectBack;
    Prefab PlayerHitEffectFront;
    Prefab PlayerGotHitEffect;
    Ref<Object> Blood;
    Ref<HeroHurtFlash> BloodScript;
    Ref<Object> PlayerObj;

    // ---- moves (called by the hero controller) ----
    void StartRunOnGround();
    void Roll();
    void Jump();
    void Salta();
    void SlideStart();
    void SlideEnd();
    void Hit();
    void SpinKick();
    void PunchToFloor();
    void Dive();
    void Bounce();
    void Hang();
    void LittleJump();
    void DeadFall();
    void DeadFromFaithBarFn();

    // ---- called by hazards and enemies ----
    void PlayerStumble();
    void PlayerGotHit();
    void PlayerGotHitEffectStart();
    void PlayerHitEffect();
    void StartBlood();

    // ---- animation events ----
    void RunCompleteDelegate();
    void FallToGroundCompleteDelegate();
    void SlideStartCompleteDelegate();
    void BounceHoldDelegate();
    void ZalCompleteDelegate();
    void Dead();

    // Stand up: the running collider again, 10 units higher.
    void setRunBoundBox();

    void onCreate() override;
    void onFirstFrame() override;

  protected:
    // LittleJump and Bounce stand the hero up from a slide first.
    bool standUpOnLittleJump_ = true;
    // Standing up begins the Messiah mode whose power-up was taken during the slide.
    bool messiahAfterSlide_ = true;

  private:
    // The body sits on the running figure, which is inactive while the hero prays or rides
    // the donkey; its routines therefore run on the hero's controller (on "Player"), and each
    // holds the body by a weak reference.
    static Routine PunchToFloorEnumerator(Ref<Player> self);
    static Routine SetPlayerNotOnGroundCanJumpFix(Ref<Player> self);
    void startRoutine(Routine routine);

    void play(const char* state);
    void moveTimeScale();
    void standUpFirst();
    // What both deaths share: the figure steps to z 10, the run ends, time runs at its regular scale.
    void stopAsDead();
    void zoomIn();
    void zoomOut();
    void setMoverHeight(float height);
    bool alive() const;
    void createAt(const Prefab& prefab, Vec3 position);
    void createZal();
    void deathSound();
};

}  // namespace zb
