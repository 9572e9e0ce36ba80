// PigMud: the trigger on top of a pig-mud pad. A hero who falls onto it (not rising, not
// slamming) splashes the mud and bounces high.
#pragma once

#include "platform/object.hpp"

namespace zb {

class SpriteAnimator;

class PigMud : public Component {
  public:
    // How far below the mud's centre the hero may be and still bounce.
    static constexpr float kBelowMud = -5;

    Ref<Object> MyPigMud;        // the mud, this trigger's parent
    Ref<SpriteAnimator> PigMudAnim;  // the mud's splash

    void onCreate() override;
    void onOverlapBegin(Collider& other) override;

    // Whether a hero at `heroY`, in the given state, bounces off mud at `mudY`.
    static bool Bounces(bool rising, float heroY, float mudY, bool shouldShake, bool slamUnderWay);
};

namespace pig_mud {
// What both pads do to a hero who bounces: the splash, the bounce, the pig.
void Bounce(const Ref<SpriteAnimator>& splash);
// The pad's parent and its splash animator, for a trigger child.
void FindMud(Object& trigger, Ref<Object>& mud, Ref<SpriteAnimator>& splash);
}  // namespace pig_mud

}  // namespace zb
