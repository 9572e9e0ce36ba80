// HollyTorah: the Holy Torah; one more life, or 250 points when the hero has lives enough.
#pragma once

#include "world/thrown_pickup.hpp"

namespace zb {

class HollyTorah : public ThrownPickup {
  public:
    // More lives than this and the Torah gives points instead of a life.
    static constexpr int kLivesForPoints = 4;

    Prefab PickupEffect;  // "PrefabEffects/HolyToraFx"

  protected:
    Prefab& effect() override { return PickupEffect; }
    const char* effectPath() const override { return "PrefabEffects/HolyToraFx"; }
    void taken() override;
};

}  // namespace zb
