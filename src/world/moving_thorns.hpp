// The shared step of ThornsHigh and ThornsLow: once the hero has passed them, the thorns slide
// (down or up) at 300 units per second for ThornsTime seconds, then stay.
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/routine.hpp"

namespace zb {

class MovingThorns : public Component {
  public:
    static constexpr float kSpeed = 300;

    float ThornsTime;
    Vec3 distnceToPlayer;
    bool ThornsUp = false;

    void onFrame() override;

  protected:
    MovingThorns(float thornsTime, float direction)
        : ThornsTime(thornsTime), direction_(direction) {}

  private:
    Routine SetThornsUp();
    float direction_;
    // Every moving frame may start the routine that stops the thorns; the first one to end
    // decides, so one routine, started on the first moving frame, does the same.
    bool stopStarted_ = false;
};

}  // namespace zb
