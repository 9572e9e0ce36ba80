// PlayAgain: the end and death menus' play-again button (PlayLevelAgain).
#pragma once

#include "platform/object.hpp"

namespace zb {

class PlayAgain : public Component {
public:
    static constexpr int kAdvertThreshold = 3;

    void PlayLevelAgain();
};

}  // namespace zb
