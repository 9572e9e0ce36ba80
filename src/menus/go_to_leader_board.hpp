// GoToLeaderBoard: a button that opens the leaderboards.
#pragma once

#include "platform/object.hpp"

namespace zb {

class GoToLeaderBoard : public Component {
  public:
    void GoToLeaderBoardScreen();
};

}  // namespace zb
