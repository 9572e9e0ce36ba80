// PauseMenu: the pause menu's three buttons — resume, restart (an advertisement step), and back
// to the level grid.
#pragma once

#include "platform/object.hpp"

namespace zb {

class PauseMenu : public Component {
  public:
    static constexpr int kAdvertThreshold = 3;

    void ResumeGame();
    void ReatartGame();
    void LoadLevelsMenu();
};

}  // namespace zb
