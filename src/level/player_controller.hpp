// PlayerController: turns the player's input into the hero's runs, jumps, slides and hits,
// applies gravity by hand, moves his character mover and notices a fall into a pit.
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/prefab.hpp"
#include "platform/routine.hpp"

namespace zb {

class CharacterMover;
class ScreenImage;

class PlayerController : public Component {
  public:
    static inline Ref<PlayerController> Instance;

    // The pit line: falling below it outside a cave kills.
    static constexpr float kPitLine = -80;

    // Move switches (tutorial gates turn them on; a scene may turn them off).
    bool punchEnabled = true;
    bool punchToFloorEnabled = true;
    bool kickEnabled = true;
    bool doubleJumpEnabled = true;

    // Tuning.
    int speed = 380;
    int jumpForce = 300;
    int doubleJumpForce = 300;
    int messiahJumpForce = 400;
    int messiahDoubleJumpForce = 400;
    int punchToFloorForce = -400;
    int gravity = 400;
    int HitPower = 1;
    int KickPower = 2;
    int PunchToFloorPower = 3;
    int originalJumpForce = 0;
    int originalDoubleJumpForce = 0;

    // Run state.
    bool run = false;
    bool pause = false;
    Vec2 moveDirection;
    Ref<CharacterMover> controller;
    int jumpCount = 0;
    bool canJump = true;
    bool playerIsDive = false;
    bool playerIsSlide = false;
    bool playerSlideFromAir = false;
    bool slideStayDown = false;
    bool slidePressed = false;
    bool continueSlide = false;
    bool remeberJumpFromSlide = false;
    bool remeberHitFromSlide = false;
    bool jumpNow = false;
    bool hitNow = false;
    bool playerDeadFall = false;
    bool playerInCave = false;
    bool playerAlive = true;
    int jumpDirection = 0;
    float playerPostionY = 0;
    bool shouldShake = false;
    bool DeadFromFaithBar = false;
    bool disableKeysJump = false;
    bool disableKeysSlide = false;
    bool disableKeysHit = false;
    bool PopUp = false;
    Ref<ScreenImage> JumpButton;
    Ref<ScreenImage> HitButton;
    Ref<ScreenImage> SlideButton;
    Ref<Object> JumpButtonObj;
    Ref<Object> HitButtonObj;
    Ref<Object> SlideButtonObj;
    Prefab PlayerPunchToFloorDistanceEffect;
    bool playerBounce = false;
    int PlayerMode = 0;
    float PlayerCurrentSpeed = 0;
    float PlayerLastPosition = 0;
    bool Stumble = false;
    float StumbleSpeed = 1;
    bool KuzakNear = false;
    bool KuzakThouchPlayer = false;
    bool hang = false;
    float smoothTime = 0.01f;
    Vec3 velocity;
    float HandOfGodPosX = 0;
    float HandOfGodPosY = 0;
    bool playerCantDie = false;
    bool playerNotOnGroundCanJumpFix = false;
    bool playerStartedLittleJump = false;
    bool MessiahStartBlink = false;
    Ref<Object> BorvikPray;
    Ref<Object> Borvik;
    Ref<Object> Messiah;
    bool PlayerHit = false;
    // Held true while the matching action button is pressed.
    bool isJumpingNew = false;
    bool isSlidingNew = false;
    bool isHitNew = false;
    // Jump-button press counter; a double jump from the action button needs a value above 1.
    int doubleJumpNum = 0;

    // ---- moves ----
    void Jump();
    // The double jump; the Hopper hero's keeps him able to jump again.
    virtual void Salta();
    // The tap-to-fly hero has only the jump button: a press counts a jump and nothing else.
    virtual bool onlyJumps() const { return false; }
    void SlideStart();
    void SlideEnd();
    void PunchToFloor();

    // ---- button images ----
    void ChangeJumpButtonIcon();
    void ChangeHitButtonIcon();
    void ChangeSlideButtonIconOn();
    void ChangeSlideButtonIconOff();
    void ChangeRefreshButtonIcon();

    // ---- deaths, effects, keys ----
    void DeadFromFaithBarFn();
    void afterShake();
    void DisableKeys();
    void EnableKeys();
    void DisableKeysJump(bool booly);
    void DisableKeysSlide(bool booly);
    void PlayerBounce();

    // ---- power-ups and hazards ----
    void StartHandOfGod();
    void EndHandOfGod();
    void StartPlayerCantDie();
    // Ends invulnerability 2 s after it starts: startRoutine(SetPlayerCantDie()) on this
    // component (the message "SetPlayerCantDie" does the same).
    Routine SetPlayerCantDie();
    void startSetPlayerCantDie();
    // A downward ray from the hero, up to 1000 units, hits some collider.
    bool CheckIfGroundDown();

    // ---- figures ----
    void SwitchPrayToBorvik();
    void SwitchBorvikToMessiah();
    void SwitchMessiahToBorvik();
    void checkJumpDirection(float num);

    // ---- timed routines ----
    Routine PlayerAppear();
    Routine DestroyPlayer();

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

  protected:
    // The first-frame steps after the time scale; `fillMessiahBlink` has the power-up modes find
    // the renderers that blink.
    void startHero(bool fillMessiahBlink);
    // The slide steps of a grounded frame (the request flag and the slide from the air).
    virtual void groundSlideStep();
    int beganTouchesOn(const Ref<ScreenImage>& image) const;
    // The jump key "w" and the hit key "d"; a variant without them turns this off.
    bool moveKeys_ = true;

  private:
    // The last grounded running frame found him blocked and pushed him up: he hops at the
    // step's foot and touches the ground only about one frame in ten.
    bool heldAtStep_ = false;
    // A press of the jump key in the air of that hop: it jumps on his next grounded frame, so
    // a press at a step is not lost to the frames he spends hopping.
    bool stepJumpPending_ = false;
    Routine JumpEnumerator();
    Routine SlideStayDownCount();
    Routine afterShakeEnumerator();
    Routine ChangeJumpButtonIconEnumerator();
    Routine ChangeHitButtonIconEnumerator();
    Routine ChangeRefreshButtonIconEnumerator();
    Routine PlayerBounceEnumerator();

    void hitAction(bool grounded);
    bool hitAllowed() const;
    void jumpFromInput();
    void groundedStep(float dt);
    void airStep();
    void hitInputs(bool grounded);
    void deadStep(bool grounded);
    // Lives ran out and the hero will never land (below the pit line, or gone off screen):
    // the death menu opens here instead, once.
    void deadFromFaithBarWithoutGround();
    static void setImage(const Ref<ScreenImage>& image, const char* texture);
};

}  // namespace zb
