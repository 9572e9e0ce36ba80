/*
 * Each frame measures the thorns against the hero and slides them while he is ahead of them. The
 * first moving frame also starts a timer, whose end sets ThornsUp and stops all later movement.
 */
#include "world/moving_thorns.hpp"

#include "level/player_controller.hpp"
#include "platform/engine.hpp"

namespace zb {

void MovingThorns::onFrame() {
    if (ThornsUp || !PlayerController::Instance) return;
    distnceToPlayer = transform().position() - PlayerController::Instance->transform().position();
    // The difference is thorns minus hero, so thorns at x 500 with the hero at 520 give -20 and
    // move.
    if (distnceToPlayer.x >= 0) return;
    transform().shift({0, direction_ * kSpeed * time().delta, 0});
    if (!stopStarted_) {
        stopStarted_ = true;
        startRoutine(SetThornsUp());
    }
}

Routine MovingThorns::SetThornsUp() {
    co_await wait(ThornsTime);
    ThornsUp = true;
}

}  // namespace zb
