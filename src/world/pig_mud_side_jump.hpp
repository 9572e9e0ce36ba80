// PigMudSideJump: the trigger at the side of a pig-mud pad; a hero who runs into it from no
// lower than 30 units below it bounces, unless a ground slam is about to land.
#pragma once

#include "platform/object.hpp"

namespace zb {

class SpriteAnimator;

class PigMudSideJump : public Component {
  public:
    static constexpr float kBelowTrigger = -30;

    Ref<Object> MyPigMud;
    Ref<SpriteAnimator> PigMudAnim;

    void onCreate() override;
    void onOverlapBegin(Collider& other) override;

    static bool Bounces(float heroY, float triggerY, bool shouldShake);
};

}  // namespace zb
