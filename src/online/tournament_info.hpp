// TournamentInfo: the one-time drop-down pop-up that explains the endless mode's hub.
#pragma once

#include "platform/object.hpp"

namespace zb {

class TournamentInfo : public Component {
  public:
    bool toggle = false;
    void onFirstFrame() override;
    void ShowWindow();
    void CloseWindow();
};

}  // namespace zb
