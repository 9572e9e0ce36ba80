// BabushkaCabbage: the babushka who throws cabbages at the hero (the shared Thrower with her
// names).
#pragma once

#include "world/thrower.hpp"

namespace zb {

class BabushkaCabbage : public Thrower {
  public:
    static const ThrowerKind kKind;
    Prefab& Kruv = projectile;  // "PrefabEffects/Kruv"

    BabushkaCabbage() : Thrower(kKind) {}
    void KruvThrow() { Release(); }
};

}  // namespace zb
