// ManagerHopper: the level manager of a tap-to-fly level. It pauses and resumes the game itself
// (the key "p" or the pause button), and the first finished level opens the endless mode.
#pragma once

#include "level/manager.hpp"

namespace zb {

class ManagerHopper : public Manager {
  public:
    // Also published as Manager::Instance, so the shared world objects find it.
    static inline Ref<ManagerHopper> Instance;

    bool pauseGame = false;
    // "OpenEndlessMessage": the window that says the endless mode is open.
    Ref<Object> EndlessMessage;

    ManagerHopper() {
        ownPause_ = true;
        hidesControls_ = false;
        endlessHiScoreText_ = false;
    }

    // Toggles the pause: time scale 0 and the "play" image, or 1 and the "pause" image.
    void ChangePauseButtonIcon();
    void StartMenuDead() override;

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

  protected:
    void beforeEndMenu() override;
};

}  // namespace zb
