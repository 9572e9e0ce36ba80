// Radish: the thrown radish (the shared Projectile with its names).
#pragma once

#include "world/projectile.hpp"

namespace zb {

class Radish : public Projectile {
  public:
    static const ProjectileKind kKind;
    bool& RadishAlive = alive;
    bool& RadishAttack = attack;
    Prefab& RadishExplode = explode;  // "PrefabEffects/RadishExplode"

    Radish() : Projectile(kKind) {}
};

}  // namespace zb
