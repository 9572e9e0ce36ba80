// CollectAngelOfBooks: the Angel of Books pickup; taking it sends the angel to pull in books and
// challahs.
#pragma once

#include "world/thrown_pickup.hpp"

namespace zb {

class CollectAngelOfBooks : public ThrownPickup {
  public:
    Prefab PickupEffect;  // "PrefabEffects/PickupEffect"

  protected:
    Prefab& effect() override { return PickupEffect; }
    const char* effectPath() const override { return "PrefabEffects/PickupEffect"; }
    void taken() override;
};

}  // namespace zb
