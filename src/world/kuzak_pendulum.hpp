// KuzakPendulum: a Cossack hanging from a rope; it starts to swing when the hero comes near and
// falls to any attacking move.
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"

namespace zb {

class Animator;

class KuzakPendulum : public Component {
  public:
    static constexpr float kStartDistance = 850;

    Vec3 distnceToPlayer;
    Ref<Animator> KuzakAnimation;
    bool KuzakPlay = false;

    void onFirstFrame() override;
    void onFrame() override;
    void onOverlapBegin(Collider& other) override;
};

}  // namespace zb
