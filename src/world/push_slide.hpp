// PushSlide: the trigger at the face of a barrier the hero must slide under. Meeting it upright
// hurts him and pushes the barrier out of his plane; an invulnerable hero breaks it where it is
// met, a Messiah rider higher up, where the donkey's rider strikes it.
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/prefab.hpp"

namespace zb {

class PushSlide : public Component {
  public:
    static constexpr float kOutOfPlaneZ = 100;
    static constexpr Vec2 kMessiahBreakOffset{20, 100};

    Ref<Object> ObjParent;
    Prefab BoxExplode;  // "PrefabEffects/BoxExplode"

    void onCreate() override;
    void onOverlapBegin(Collider& other) override;
};

}  // namespace zb
