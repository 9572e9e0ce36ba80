// PipeHopper: a pipe of a tap-to-fly level; touching it kills the hero at once.
#pragma once

#include "platform/object.hpp"

namespace zb {

class PipeHopper : public Component {
  public:
    void onOverlapBegin(Collider& other) override;
};

}  // namespace zb
