// SpikesHopper: spikes of a tap-to-fly level; touching them kills the hero at once.
#pragma once

#include "platform/object.hpp"

namespace zb {

class SpikesHopper : public Component {
  public:
    void onOverlapBegin(Collider& other) override;
};

}  // namespace zb
