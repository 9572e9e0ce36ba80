/*
 * Decides what a meeting between hero and obstacle does, and carries it out. Meet gets the outcome
 * from JudgeHero, then runs either the obstacle's `breaks` reaction or `onHurt` followed by Hurt.
 * No state is kept here: it is read from and changed through the hero, controller and score
 * singletons.
 */
#include "world/damage_rule.hpp"

#include "data/sound.hpp"
#include "level/player.hpp"
#include "level/player_controller.hpp"
#include "level/score.hpp"
#include "platform/colliders.hpp"
#include "platform/engine.hpp"

namespace zb::damage {

bool IsHero(const Object& other) {
    return other.name == "Player";
}

bool IsHero(const Collider& other) {
    return IsHero(other.object());
}

Object& OwnerOf(Object& trigger) {
    return trigger.parent() ? *trigger.parent() : trigger;
}

Outcome Judge(bool playerCantDie, int PlayerMode) {
    // Tested first, so invulnerability wins in every mode: (true, 0) gives Shrugs, while (false,
    // 0) gives Hurts.
    if (playerCantDie) return Outcome::Shrugs;
    if (PlayerMode == 0) return Outcome::Hurts;
    if (PlayerMode == 1) return Outcome::Smashes;
    return Outcome::Nothing;
}

Outcome JudgeHero() {
    const PlayerController* pc = PlayerController::Instance.get();
    if (!pc) return Outcome::Nothing;
    const Outcome o = Judge(pc->playerCantDie, pc->PlayerMode);
    // A hero whose lives have run out is not hurt again: the count would go below zero and the
    // hearts would show one again.
    const bool outOfLives = !pc->playerAlive || (Score::Instance && Score::Instance->life <= 0);
    // Only a hurt is suppressed; a hero out of lives can still break obstacles through Shrugs or
    // Smashes.
    return o == Outcome::Hurts && outOfLives ? Outcome::Nothing : o;
}

void TakeLife(int lives) {
    // `lives` is a positive count, negated here: TakeLife(2) changes the bar by -2.
    if (Score::Instance) Score::Instance->ChangeFaithBar(-lives);
    if (PlayerController::Instance) PlayerController::Instance->StartPlayerCantDie();
}

void Stumble() {
    if (Player::Instance) Player::Instance->PlayerStumble();
}

void Hurt(HurtOrder order) {
    if (order == HurtOrder::StumbleFirst) {
        Stumble();
        TakeLife();
    } else {
        TakeLife();
        Stumble();
    }
}

void Break(const Prefab& effect, Vec2 point, Quat rotation, Object* broken, bool sound) {
    Engine& e = Engine::current();
    if (effect) e.spawn(effect, {point.x, point.y, 0}, rotation);
    if (sound && Sound::Instance) Sound::Instance->PlayAudioBreak();
    if (broken) e.destroy(broken);
}

Outcome Meet(const Reactions& reactions) {
    // Judged once, before any reaction, so the invulnerability that Hurt starts does not alter the
    // returned outcome.
    const Outcome o = JudgeHero();
    if (Breaks(o)) {
        // Meet does not call Break itself; an obstacle that should vanish must do so in its
        // reaction.
        if (reactions.breaks) reactions.breaks(o);
    } else if (o == Outcome::Hurts) {
        if (reactions.onHurt) reactions.onHurt();
        Hurt(reactions.order);
    }
    return o;
}

}  // namespace zb::damage
