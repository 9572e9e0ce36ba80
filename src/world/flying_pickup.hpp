// FlyingPickup: what the Magen David and the tefillin share — a launch of half a second, then a
// wait until the hero comes level with the item or passes it. On the item object, which has a
// rigid body.
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/prefab.hpp"
#include "platform/registry.hpp"
#include "platform/routine.hpp"

namespace zb {

class FlyingPickup : public Component {
  public:
    static constexpr float kLaunchTime = 0.5f;
    static constexpr Vec3 kLaunchForce{1200, 1400, 0};  // every physics step of the launch

    bool force = true;       // the launch is still running
    Prefab PickupEffect;     // "PrefabEffects/PickupEffect"
    Vec3 distnceToPlayer{};  // the item's position minus the hero's

    // The take test on signed differences: anything less than 100 units ahead of the hero and
    // less than 50 above him — an item that fell behind or below is taken at once.
    static bool Reached(Vec3 itemMinusHero) {
        return itemMinusHero.x < 100 && itemMinusHero.y < 50;
    }

    void onFirstFrame() override;
    void onStep() override;

  protected:
    // What taking the item does; the item is destroyed after it.
    virtual void taken() = 0;

  private:
    Routine endLaunch();
    bool taken_ = false;
};

template <class T>
void describeFlyingPickup(FieldTable<T>& f) {
    f.template field<bool>("force", &FlyingPickup::force)
        .template field<Prefab>("PickupEffect", &FlyingPickup::PickupEffect);
}

}  // namespace zb
