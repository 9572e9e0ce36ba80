// PauseMenu: the pause menu's three buttons — resume, restart (an advertisement step), and back
// to the level grid. While the menu shows, the HUD's corner pause and restart buttons step aside,
// so the menu holds the only resume and restart.
#pragma once

#include "platform/object.hpp"

namespace zb {

class PauseMenu : public Component {
  public:
    static constexpr int kAdvertThreshold = 3;

    void ResumeGame();
    void ReatartGame();
    void LoadLevelsMenu();

    void onEnabled() override { showCornerButtons(false); }
    void onDisabled() override { showCornerButtons(true); }

  private:
    void showCornerButtons(bool show);
};

}  // namespace zb
