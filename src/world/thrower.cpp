/*
 * Frame polling starts only the first throw; after that the throw clip's events drive the cycle.
 * Release spawns the projectile, then AttackCompleteDelegate returns to idle and starts NextThrow,
 * which waits and plays the throw state again.
 */
#include "world/thrower.hpp"

#include "level/player_controller.hpp"
#include "platform/animator.hpp"
#include "platform/engine.hpp"
#include "platform/resources.hpp"

namespace zb {

void Thrower::onCreate() {
    anim = component<Animator>();
    play(kind_.idleState);
    if (!projectile) projectile = resources::loadPrefab(kind_.projectilePath);
}

void Thrower::play(const char* state) {
    if (anim) anim->Play(state);
}

void Thrower::onFrame() {
    const PlayerController* pc = PlayerController::Instance.get();
    if (!pc || pc->pause || babooshkaAttack) return;
    distnceToPlayer = transform().position() - pc->transform().position();
    // Not before the run has started: a praying hero in range is left alone.
    if (distnceToPlayer.x < static_cast<float>(throwDistance) && pc->run) {
        // Set once and not cleared here, so later frames return early and cannot restart the clip.
        babooshkaAttack = true;
        play(kind_.throwState);
    }
}

void Thrower::Release() {
    const Vec3 p = transform().position();
    engine().spawn(projectile, {p.x + kRelease.x, p.y + kRelease.y, 0},
                         transform().rotation());
}

void Thrower::AttackCompleteDelegate() {
    play(kind_.idleState);
    startRoutine(NextThrow());
}

Routine Thrower::NextThrow() {
    // throwNum starts at 1 because onFrame's throw is already counted: with babooshkaThrowNum 3,
    // this passes at 1 and 2 and stops at 3.
    if (throwNum >= babooshkaThrowNum) co_return;
    co_await wait(babooshkaThrowTime);
    play(kind_.throwState);
    throwNum += 1;
}

}  // namespace zb
