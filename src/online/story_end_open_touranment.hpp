// StoryEndOpenTouranment: the closing story's two buttons — the endless hub (opened for free at
// the end of the story) and the main screen.
#pragma once

#include "platform/object.hpp"

namespace zb {

class StoryEndOpenTouranment : public Component {
  public:
    void GoToTournament();
    void GoToMainScreen();
};

}  // namespace zb
