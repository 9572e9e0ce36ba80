// StartLevelAudio: starts a scene's music track when the scene starts.
#pragma once

#include "platform/object.hpp"

namespace zb {

class StartLevelAudio : public Component {
  public:
    int myAudio = 1;  // music player index (1 = level music)

    void onFirstFrame() override;
};

}  // namespace zb
