// Tfilin: the tefillin; taking them gives 50 points.
#pragma once

#include "world/flying_pickup.hpp"

namespace zb {

class Tfilin : public FlyingPickup {
  protected:
    void taken() override;
};

}  // namespace zb
