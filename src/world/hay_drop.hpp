// HayDrop: a hay bale that rolls at the hero. When he comes within 800 units it is pushed toward
// him for 5 s; on contact it leaves his plane (depth 60) and hurts him or breaks.
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/prefab.hpp"
#include "platform/routine.hpp"

namespace zb {

class HayDrop : public Component {
  public:
    static constexpr float kPushDistance = 800;
    static constexpr float kPushForce = 70;
    static constexpr float kPushTime = 5;
    static constexpr float kOutOfPlaneZ = 60;

    Vec3 distnceToPlayer;
    bool KuzakPlay = false;  // the push is over
    bool HayHit = false;
    Prefab Explode;  // "PrefabEffects/BoxExplode"

    void onCreate() override;
    void onStep() override;
    void onContactBegin(const Contact& collision) override;

  private:
    Routine EndPush();
    // Each pushing step starts the routine that ends the push; the first one decides.
    bool pushEndStarted_ = false;
};

}  // namespace zb
