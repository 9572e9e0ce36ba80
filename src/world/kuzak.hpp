// Kuzak: a running Cossack on the track. It runs at the hero once it is on screen, winds up a
// swing when he comes close, strikes after a hold if he is still in reach, and takes punches,
// kicks and ground slams until its hit points run out.
#pragma once

#include <string>

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/routine.hpp"

namespace zb {

class Animator;
class CharacterMover;
class SpriteRenderer;

class Kuzak : public Component {
  public:
    // Where each blow and the strike reach, by the Cossack's offset from the hero (dx, dy).
    struct Zones {
        static bool Punch(const std::string& kuzakNumber, float dx, float dy);
        static bool Kick(float dx, float dy);
        static bool Swing(float dx, float dy);
        static bool Strike(float dx, float dy);
    };
    // The score pop-up of a defeated Cossack of this type; empty for an unknown type.
    static const char* ScoreOf(const std::string& kuzakNumber);

    std::string KuzakNumber = "1";
    int points = 2;
    int power = 1;
    int speed = 50;
    int gravity = 400;
    float KuzakAttackTime = 0.5f;
    int moveBackSpeed = 150;
    bool KuzakAlive = true;
    bool KuzakRun = false;
    bool KuzakOnScreen = false;
    bool KuzakAttack = false;
    bool KuzakSwing = false;
    bool KuzakComeBack = false;
    bool KuzakComeBackMovement = false;
    Ref<Animator> KuzakAnimation;
    Ref<CharacterMover> controller;
    Vec2 moveDirection;
    Vec3 distnceToPlayer;

    void KuzakGotHit();
    void KuzakGotKick();
    void KuzakGotHitFromPunchFn();
    void KuzakScore();

    // Animation events: end of the swing, end of the strike, back to running.
    void SwingCompleteDelegate();
    void KuzakAttackDelegate();
    void RunCompleteDelegate();

    void onFirstFrame() override;
    void onStep() override;
    void onOverlapBegin(Collider& other) override;
    void onOverlapEnd(Collider& other) override;

  private:
    Routine KuzakAttackEnumerator();
    Routine KuzakComeBackEnumerator();
    // What the three blows share; `damage` already chosen by the caller.
    void takeBlow(int damage, const char* deathState);
    void play(const char* state);
    Object& root() const;
    // The root is gone or going (destroyed this frame): nothing of it acts any more.
    bool gone() const;
    void updateOffset();
    // The object's picture, looked up again only when its components change.
    SpriteRenderer* renderer() const;

    mutable SpriteRenderer* renderer_ = nullptr;
    mutable unsigned rendererVersion_ = ~0u;
};

}  // namespace zb
