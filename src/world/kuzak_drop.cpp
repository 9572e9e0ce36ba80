/*
 * Passes the signed x distance to an animator on this object or, failing that, below it; while the
 * game is paused or the hero is missing, the last value stands.
 */
#include "world/kuzak_drop.hpp"

#include "level/player_controller.hpp"
#include "platform/animator.hpp"
#include "platform/registry.hpp"

namespace zb {

void KuzakDrop::onFirstFrame() {
    anim = component<Animator>();
    if (!anim) anim = object().componentBelow<Animator>();
}

void KuzakDrop::onFrame() {
    const PlayerController* pc = PlayerController::Instance.get();
    if (!pc || pc->pause) return;
    distnceToPlayer = transform().position() - pc->transform().position();
    if (anim) anim->writeFloat("PlayerDistanceX", distnceToPlayer.x);
}

ZB_COMPONENT(KuzakDrop)

}  // namespace zb
