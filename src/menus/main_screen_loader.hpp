// MainScreenLoader: the main screen's buttons (level grid, endless mode, tournament hub,
// leaderboards, advice, sign-in, merchandise page) and, when it opens, the endless lock shown
// or hidden and the online upgrade sync started.
#pragma once

#include <string>

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/prefab.hpp"

namespace zb {

class MainScreenLoader : public Component {
  public:
    std::string BuyTshirtURL;  // the merchandise web page; empty: not configured
    Prefab Loading;
    Vec3 p;  // the screen centre in the world, where the loading indicator goes
    Ref<Object> EndlessModeOpen, EndlessModeLock;

    void onCreate() override;

    void LoadLevelMode();
    void LoadEndlessMode();
    void LoadTournamentScreen();
    void LoadLeaderBoard();
    void RabbiAdvice();
    void LoadLoginScreen();
    void BuyTshirt();

  private:
    void loadWithIndicator(const char* scene);
};

}  // namespace zb
