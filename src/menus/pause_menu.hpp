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

    void OnEnable() override { showCornerButtons(false); }
    void OnDisable() override { showCornerButtons(true); }

  private:
    void showCornerButtons(bool show);
};

}  // namespace zb
