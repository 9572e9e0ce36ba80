// CollectHandOfGod: the Hand of God pickup; taking it sends the hand that carries the hero along
// the track.
#pragma once

#include "world/thrown_pickup.hpp"

namespace zb {

class CollectHandOfGod : public ThrownPickup {
  public:
    Prefab PickupEffect;  // "PrefabEffects/PickupEffect"

  protected:
    Prefab& effect() override { return PickupEffect; }
    const char* effectPath() const override { return "PrefabEffects/PickupEffect"; }
    void taken() override;
};

}  // namespace zb
