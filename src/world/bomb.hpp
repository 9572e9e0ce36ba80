// Bomb: a bomb in a box; it costs a life unless the hero rides the Messiah.
#pragma once

#include "world/thrown_pickup.hpp"

namespace zb {

class Bomb : public ThrownPickup {
  public:
    Prefab Explosion;  // "PrefabEffects/PlayerPunchToFloorEffect"

  protected:
    Prefab& effect() override { return Explosion; }
    const char* effectPath() const override { return "PrefabEffects/PlayerPunchToFloorEffect"; }
    void taken() override;
};

}  // namespace zb
