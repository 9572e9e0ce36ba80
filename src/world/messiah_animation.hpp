// MessiahAnimation: on the donkey rider's figure; passes its clips' events to the hero body.
#pragma once

#include "platform/object.hpp"

namespace zb {

class MessiahAnimation : public Component {
  public:
    void RunCompleteDelegate();
    void FallToGroundCompleteDelegate();
    void BounceHoldDelegate();
};

}  // namespace zb
