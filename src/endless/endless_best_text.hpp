// EndlessBestText: a text of the endless run about its best score. While the mode is open it
// shows the best endless result so far; while it is locked, that no best is kept and how to
// open the mode (a locked run is played in full, but its high score sleeps).
#pragma once

#include <string>

#include "platform/object.hpp"

namespace zb {

class EndlessBestText : public Component {
  public:
    // Open mode: this, then the best result; empty: the object hides while the mode is open.
    std::string bestLabel = "Best: ";
    // Locked mode: this text; empty: the object hides while the mode is locked.
    std::string lockedText;

    // The death menu that holds it is shown after the run's result was offered, so the best
    // is read when the text first shows.
    void onFirstFrame() override;
};

}  // namespace zb
