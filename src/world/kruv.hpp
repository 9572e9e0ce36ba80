// Kruv: the thrown cabbage (the shared Projectile with its names).
#pragma once

#include "world/projectile.hpp"

namespace zb {

class Kruv : public Projectile {
  public:
    static const ProjectileKind kKind;
    bool& kruvAlive = alive;
    bool& KruvAttack = attack;
    Prefab& KruvExplode = explode;  // "PrefabEffects/KruvExplode"

    Kruv() : Projectile(kKind) {}
};

}  // namespace zb
