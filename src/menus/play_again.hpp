// PlayAgain: the end and death menus' play-again button (PlayLevelAgain).
#pragma once

#include "platform/object.hpp"

namespace zb {

class Engine;

// Loads the running scene again: by build index, or by file for a scene outside the build list.
void ReloadCurrentScene(Engine& engine);

class PlayAgain : public Component {
public:
    static constexpr int kAdvertThreshold = 3;

    void PlayLevelAgain();
};

}  // namespace zb
