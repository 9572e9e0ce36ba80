// HandOfGod: the hand made from "Collect/HandOfGod". It flies in behind the hero, grabs him on
// its clip's grab frame, carries him along the track for its distance (longer over a pit: it
// lets go only above ground), then flies off to the right and is gone a second later.
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/routine.hpp"

namespace zb {

class SpriteAnimator;

class HandOfGod : public Component {
  public:
    static constexpr float kCarrySpeed = 1000;  // units per second along the track
    static constexpr float kClimbSpeed = 100;   // while the hand is below kCarryHeight
    static constexpr float kCarryHeight = 200;
    static constexpr float kLeaveSpeed = 2000;
    static constexpr Vec3 kApproachOffset{110, 40, -100};  // from the hero, while approaching
    static constexpr Vec2 kHoldOffset{20, -44};            // of the hero from the hand, carrying

    Ref<SpriteAnimator> hand;  // the picture and grab clip of the child "Hand"
    float smoothTime = 0.3f;
    Vec3 velocity{};
    bool drop = false;    // let go at the next ground below
    bool hang = false;    // carrying the hero
    bool finish = false;  // flying off
    bool aboveGround = true;
    float startDis = 0;  // the hand's x at the grab
    float HandOfGodDistance = 9000;

    void onFirstFrame() override;
    void onFrame() override;
    // The grab frame of the hand's clip.
    void HandleAnimationEvent(SpriteAnimator& animator, int frameNo);

  private:
    Routine destroyLater();
    bool leaving_ = false;
};

}  // namespace zb
