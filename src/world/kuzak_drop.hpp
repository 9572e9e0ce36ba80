// KuzakDrop: a Cossack waiting above the track. It only tells its animator how far ahead of the
// hero it is ("PlayerDistanceX"); the clips' transitions decide when it drops and what follows.
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"

namespace zb {

class Animator;

class KuzakDrop : public Component {
  public:
    Vec3 distnceToPlayer;
    Ref<Animator> anim;

    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace zb
