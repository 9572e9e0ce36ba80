// ThornsTouch: the trigger of a thorns bush; it hurts the hero who runs into it and breaks under
// an invulnerable hero or a Messiah rider. No once-guard: thorns stay and hurt again.
#pragma once

#include "platform/object.hpp"
#include "platform/prefab.hpp"

namespace zb {

class ThornsTouch : public Component {
  public:
    Prefab Explode;  // "PrefabEffects/BoxExplode"

    void onCreate() override;
    void onOverlapBegin(Collider& other) override;
};

}  // namespace zb
