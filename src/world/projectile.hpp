// Projectile: what the cabbage and the radish share. It drifts toward the hero, spins, rolls on
// the ground and meets him there: it hurts him, bursts on an invulnerable hero, or is smashed by
// a Messiah rider; it vanishes a few seconds after it was thrown.
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/prefab.hpp"
#include "platform/registry.hpp"

namespace zb {

class CharacterMover;

struct ProjectileKind {
    const char* explodePath;  // "PrefabEffects/KruvExplode"
};

class Projectile : public Component {
  public:
    enum class Meeting { None, Burst, Hit, Smash };
    // What a grounded projectile at (dx, dy) from the hero does to him, by the damage rule and
    // its two bands: the hit band, and the narrower one in which a rider smashes it.
    static Meeting Meet(bool playerCantDie, int PlayerMode, bool attacked, bool playerAlive,
                        float dx, float dy);

    int gravity = 400;
    int speed = 300;
    int rotationSpeed = 400;
    int power = 1;
    int timeToDestroy = 4;
    bool alive = true;
    Vec2 moveDirection;
    Ref<CharacterMover> controller;
    Vec3 distnceToPlayer;
    bool attack = false;
    Prefab explode;

    void onCreate() override;
    void onStep() override;

  protected:
    explicit Projectile(const ProjectileKind& kind) : kind_(kind) {}

  private:
    void spin(float degrees, ZTurnMemo& turn);
    void meetHero();
    const ProjectileKind& kind_;
    // The two spins of a step, each by the same angle every fixed step.
    ZTurnMemo airTurn_, groundTurn_;
};

// The fields every projectile registers; `explodeField` is its burst template's name.
template <class T>
void DescribeProjectile(FieldTable<T>& f, const char* explodeField) {
    f.field("gravity", static_cast<int T::*>(&Projectile::gravity))
        .field("speed", static_cast<int T::*>(&Projectile::speed))
        .field("rotationSpeed", static_cast<int T::*>(&Projectile::rotationSpeed))
        .field("power", static_cast<int T::*>(&Projectile::power))
        .field("timeToDestroy", static_cast<int T::*>(&Projectile::timeToDestroy))
        .field(explodeField, static_cast<Prefab T::*>(&Projectile::explode));
}

}  // namespace zb
