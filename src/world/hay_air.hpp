// HayAir: the trigger of a hay bale hanging above the track. The bale drops when the hero comes
// within 700 units, and breaks on him: in the normal mode it also costs him a life.
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/prefab.hpp"

namespace zb {

class Rigidbody;

class HayAir : public Component {
  public:
    static constexpr float kDropDistance = 700;
    // Position x and rotation x frozen: the bale falls straight down.
    static constexpr int kFallConstraints = 18;

    Prefab HayExplode;  // "PrefabEffects/BoxExplode"
    bool HayDestroyed = false;
    Ref<Object> Hay;  // the bale, this trigger's parent
    Vec3 distnceToPlayer;
    bool HayPushed = false;
    Ref<Rigidbody> HayGravity;  // the bale's rigid body
    Ref<Object> player;
    Ref<Rigidbody> m_Body;  // set in the scene; the bale's own body when left empty

    void onCreate() override;
    void onFrame() override;
    void onOverlapBegin(Collider& other) override;

  private:
    void breakBale();
};

}  // namespace zb
