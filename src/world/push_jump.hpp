// PushJump: the trigger at the face of a barrier the hero must jump over. Running into it hurts
// him and pushes the barrier out of his plane; an invulnerable hero or a Messiah rider breaks it.
#pragma once

#include "platform/object.hpp"
#include "platform/prefab.hpp"

namespace zb {

class PushJump : public Component {
  public:
    static constexpr float kOutOfPlaneZ = 100;

    Ref<Object> ObjParent;  // the barrier; this trigger's parent when left empty
    Prefab BoxExplode;          // "PrefabEffects/BoxExplode"

    void onCreate() override;
    void onOverlapBegin(Collider& other) override;
};

// The hurt barrier lets the hero through: its collider turns into a trigger and it moves to
// depth `z`, out of his plane.
void PushBarrierAside(Object& barrier, float z);

}  // namespace zb
