#include "world/hand_of_god.hpp"

#include "level/player_controller.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"
#include "platform/sprite_animator.hpp"
#include "world/power_up_distance.hpp"

namespace zb {

void HandOfGod::onFirstFrame() {
    drop = hang = finish = false;
    aboveGround = true;
    Transform* t = transform().find("Hand");
    hand = t ? t->object().component<SpriteAnimator>() : nullptr;
    if (hand) {
        // Through a reference: the hand's picture may outlive this component by a frame.
        Ref<HandOfGod> self = this;
        hand->animationEventTriggered = [self](SpriteAnimator& a, const anim::SpriteClip&,
                                               int frame) {
            if (self) self->HandleAnimationEvent(a, frame);
        };
    }
    HandOfGodDistance = power_up::HandOfGodDistance();
}

void HandOfGod::onFrame() {
    const float dt = time().delta;
    if (finish) {
        transform().shift(Vec3{kLeaveSpeed, 0, 0} * dt);
        if (!leaving_) {
            leaving_ = true;
            startRoutine(destroyLater());
        }
        return;
    }
    // The hero is gone (the scene is being left): nothing to carry or follow.
    PlayerController* pc = PlayerController::Instance.get();
    if (!pc) return;
    const Vec3 h = pc->transform().position();
    const Vec3 p = transform().position();
    if (hang) {
        pc->HandOfGodPosX = p.x + kHoldOffset.x;
        pc->HandOfGodPosY = p.y + kHoldOffset.y;
        if (p.x - startDis < HandOfGodDistance || !aboveGround) {
            const float climb = p.y < kCarryHeight ? kClimbSpeed : 0;
            transform().shift(Vec3{kCarrySpeed, climb, 0} * dt);
        } else {
            drop = true;
        }
    } else {
        const Vec3 target{h.x + kApproachOffset.x, h.y + kApproachOffset.y, kApproachOffset.z};
        transform().setPosition(smoothTowards(p, target, velocity, smoothTime, dt));
    }
    // The grab clip plays once the hand is level with the hero; it is not restarted while it
    // runs or holds on its grab frame, or the grab frame would never come.
    if (h.x - transform().position().x < 10 && hand && !hand->Playing() && !hand->Paused())
        hand->Play();
    if (drop) {
        if (pc->CheckIfGroundDown()) {
            aboveGround = true;
            drop = false;
            finish = true;
            if (hand) {
                hand->Resume();
                hand->animationCompleted = nullptr;
            }
            pc->EndHandOfGod();
        } else {
            aboveGround = false;
        }
    }
}

void HandOfGod::HandleAnimationEvent(SpriteAnimator& animator, int) {
    animator.Pause();
    const Vec3 p = transform().position();
    startDis = p.x;
    if (PlayerController* pc = PlayerController::Instance.get()) {
        // The hold point is set at once: the controller may draw the hero toward it in this
        // very frame, before the hand's next step would set it.
        pc->HandOfGodPosX = p.x + kHoldOffset.x;
        pc->HandOfGodPosY = p.y + kHoldOffset.y;
        pc->StartHandOfGod();
    }
    hang = true;
}

Routine HandOfGod::destroyLater() {
    co_await wait(1);
    engine().destroy(&object());
}

ZB_COMPONENT(HandOfGod, f.field("smoothTime", &HandOfGod::smoothTime)
                            .field("velocity", &HandOfGod::velocity)
                            .field("drop", &HandOfGod::drop)
                            .field("hang", &HandOfGod::hang)
                            .field("finish", &HandOfGod::finish)
                            .field("aboveGround", &HandOfGod::aboveGround)
                            .field("startDis", &HandOfGod::startDis)
                            .field("HandOfGodDistance", &HandOfGod::HandOfGodDistance))

}  // namespace zb
