// CollectMessiah: the Messiah pickup; taking it starts the donkey ride (when a slide under way
// ends).
#pragma once

#include "world/thrown_pickup.hpp"

namespace zb {

class CollectMessiah : public ThrownPickup {
  public:
    Prefab PickupEffect;  // "PrefabEffects/PickupEffect"

  protected:
    Prefab& effect() override { return PickupEffect; }
    const char* effectPath() const override { return "PrefabEffects/PickupEffect"; }
    void taken() override;
};

}  // namespace zb
