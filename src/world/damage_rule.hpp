// The one rule every damaging obstacle and thrown object follows when it meets the hero: an
// invulnerable hero or a Messiah rider breaks it unharmed; in the normal mode he loses a life,
// turns invulnerable for 2 s and stumbles. Each object keeps its own reactions beside the call.
#pragma once

#include <functional>

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/prefab.hpp"

namespace zb {
class Collider;
}

namespace zb::damage {

// The effect every breaking obstacle leaves.
inline constexpr const char* kBreakEffect = "PrefabEffects/BoxExplode";

// World objects know the hero by the name of the object whose collider touches them.
bool IsHero(const Collider& other);
bool IsHero(const Object& other);
// The object a trigger child belongs to (its parent), or the object itself at the top.
Object& OwnerOf(Object& trigger);

enum class Outcome {
    Shrugs,   // invulnerable (`playerCantDie`): the obstacle breaks, the hero is unharmed
    Hurts,    // normal mode: one life, 2 s of invulnerability, a stumble
    Smashes,  // Messiah mode: the obstacle breaks
    Nothing,  // any other mode
};

// The rule over the two hero flags it reads.
Outcome Judge(bool playerCantDie, int PlayerMode);
// The rule for the level's hero; Nothing when the level has no hero controller, and instead
// of a hurt once his lives have run out.
Outcome JudgeHero();
inline bool Breaks(Outcome o) {
    return o == Outcome::Shrugs || o == Outcome::Smashes;
}

// `lives` lives less (Score.ChangeFaithBar) and the invulnerability that follows a hit
// (StartPlayerCantDie). Each step is skipped when the level lacks its keeper.
void TakeLife(int lives = 1);
// The hero body's stumble.
void Stumble();

// The obstacles name the hurt's steps in one of two orders.
enum class HurtOrder {
    LifeFirst,     // life, invulnerability, stumble
    StumbleFirst,  // stumble, life, invulnerability
};
void Hurt(HurtOrder order = HurtOrder::LifeFirst);

// Breaking: `effect` at (point.x, point.y, 0) with `rotation`, the break sound when `sound` is
// set (and the level has a sound player), and `broken` destroyed (when given).
void Break(const Prefab& effect, Vec2 point, Quat rotation, Object* broken, bool sound);

// What one obstacle does with each outcome. `breaks` runs when the hero is invulnerable or
// rides the Messiah; `onHurt` runs before the hurt, which follows in `order`.
struct Reactions {
    std::function<void(Outcome)> breaks = nullptr;
    std::function<void()> onHurt = nullptr;
    HurtOrder order = HurtOrder::LifeFirst;
};

// The rule applied to the level's hero with the obstacle's reactions; returns what happened.
Outcome Meet(const Reactions& reactions);

}  // namespace zb::damage
