// BabushkaRadish: the babushka who throws radishes at the hero (the shared Thrower with her names).
#pragma once

#include "world/thrower.hpp"

namespace zb {

class BabushkaRadish : public Thrower {
  public:
    static const ThrowerKind kKind;
    Prefab& Radish = projectile;  // "PrefabEffects/Radish"

    BabushkaRadish() : Thrower(kKind) {}
    void RadishThrow() { Release(); }
};

}  // namespace zb
