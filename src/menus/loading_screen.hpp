// LoadingScreen: while a scene is loading, a picture over the whole screen.
#pragma once

#include <string>

#include "platform/object.hpp"
#include "platform/routine.hpp"

namespace zb {

class LoadingScreen : public Component {
  public:
    std::string loadingTexture;  // resource path; empty: draws nothing
    bool collect = false;

    // The screen pass: the engine draws after onAfterFrame, so asking here shows the picture in
    // the frame that requested the load.
    void onAfterFrame() override;

  private:
    Routine ClearCollect();
};

}  // namespace zb
