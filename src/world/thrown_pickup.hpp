// ThrownPickup: what the items a box throws out share — the leap out of the box, and one take
// when the hero touches them. An item a map places leaps the same way once the screen nears it. Each lives on a trigger child of the item
// object, whose rigid body carries it.
#pragma once

#include "platform/object.hpp"
#include "platform/prefab.hpp"
#include "platform/registry.hpp"

namespace zb {

class ThrownPickup : public Component {
  public:
    // The one push out of the box: forward and up.
    static constexpr Vec3 kLaunchForce{15000, 10000, 0};
    // How far beyond the right edge of the view an item leaps: a box's item leaps at once.
    static constexpr float kLeapReach = 300;

    bool gotHit = false;

    void onFirstFrame() override;
    void onFrame() override;
    void onOverlapBegin(Collider& other) override;

  protected:
    // The component's effect template and where it is loaded from.
    virtual Prefab& effect() = 0;
    virtual const char* effectPath() const = 0;
    // What taking the item does, after gotHit is set; destroying the item is done after it.
    virtual void taken() = 0;

    // The item object (the trigger's parent, or the trigger itself when it stands alone).
    Object& item() const;
    // The power-ups' common take: the effect at the item, 250 points with their pop-up.
    void powerUpTaken();

  private:
    void leapWhenNear();
    bool leapPending_ = false;
};

template <class T>
void describeThrownPickup(FieldTable<T>& f) {
    f.template field<bool>("gotHit", &ThrownPickup::gotHit);
}

}  // namespace zb
