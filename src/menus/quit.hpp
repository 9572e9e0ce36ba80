// Quit: on the main screen the back key (Escape, Android's Back) ends the game.
#pragma once

#include "platform/object.hpp"

namespace zb {

class Quit : public Component {
  public:
    void onCreate() override;
    void onFrame() override;
};

}  // namespace zb
