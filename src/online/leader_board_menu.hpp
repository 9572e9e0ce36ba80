// LeaderBoardMenu: the leaderboard screen's tabs — global, friends and 24 hours — each showing
// its own panel and highlight.
#pragma once

#include <array>

#include "platform/math.hpp"
#include "platform/object.hpp"

namespace zb {

class LeaderBoardMenu : public Component {
  public:
    Color BtnOffColor{146 / 255.0f, 154 / 255.0f, 143 / 255.0f, 1};
    Color BtnOnColor{224 / 255.0f, 220 / 255.0f, 219 / 255.0f, 1};

    void onFirstFrame() override;
    void BtnGlobalPress() { Select(0); }
    void BtnFriendsPress() { Select(1); }
    void BtnH24Press() { Select(2); }

  private:
    void Select(int tab);
    // Global, friends, 24 hours.
    std::array<Ref<Object>, 3> texts_, highlights_, panels_;
};

}  // namespace zb
