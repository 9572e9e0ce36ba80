// CaveCover: the trigger of a cave's cover. A ground slam (or a Messiah rider) breaks the cover
// once and lets the hero into the cave below, where falling deep does not kill.
#pragma once

#include "platform/object.hpp"
#include "platform/prefab.hpp"

namespace zb {

class CaveCover : public Component {
  public:
    Prefab CoverExplode;  // "PrefabEffects/BoxExplode"
    bool CoverDestroyed = false;
    Ref<Object> Cover;  // the cover, this trigger's parent

    void onCreate() override;
    void onOverlapBegin(Collider& other) override;
};

}  // namespace zb
