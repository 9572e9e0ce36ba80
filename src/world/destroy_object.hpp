// DestroyObject: removes its object a fixed time after it is created (used on effects).
#pragma once

#include "platform/object.hpp"

namespace zb {

class DestroyObject : public Component {
  public:
    float time = 0.5f;  // seconds of game time

    void onCreate() override;
};

}  // namespace zb
