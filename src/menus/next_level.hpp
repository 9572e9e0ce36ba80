// NextLevel: the end menu's next-level button (LoadNextLevel), and the advertisement counter
// shared with the play-again and restart buttons.
#pragma once

#include <string>

#include "platform/object.hpp"

namespace zb {

// Adds one to the prefs counter "ShowAdvertisementOnWin"; at `threshold` it goes back to 0 and
// the button's object gets "ShowRewardedVideo". True when an advertisement was asked for.
bool CountAdvertisementStep(Object& button, int threshold);

class NextLevel : public Component {
public:
    static constexpr int kLastLevel = 30;
    static constexpr int kAdvertThreshold = 2;

    void LoadNextLevel();
};

}  // namespace zb
