// PlayerControllerHopper: the hero's controller in a tap-to-fly level. Every tap in the air is a
// fresh double jump, the jump and hit keys are off, a slide lasts its minimum second, and a pipe
// or spikes kill at once through PlayerDead.
#pragma once

#include "level/player_controller.hpp"

namespace zb {

class PlayerControllerHopper : public PlayerController {
  public:
    // Also published as PlayerController::Instance, so the shared world objects find him.
    static inline Ref<PlayerControllerHopper> Instance;

    PlayerControllerHopper() { moveKeys_ = false; }

    // Killed by a pipe or spikes: straight to the dead fall and the death menu.
    void PlayerDead();
    // Keeps canJump, jumpCount and the press count: the next tap jumps again.
    void Salta() override;
    bool onlyJumps() const override { return true; }

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

  protected:
    void groundSlideStep() override;
};

}  // namespace zb
