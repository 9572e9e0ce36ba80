// PlayfabManager: the leaderboard screen's static service — its sign-in request, the display
// name, posting a statistic, and the boards it loads and keeps for the whole run of the game.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/lifetime.hpp"
#include "platform/playfab_client.hpp"

namespace zb {

class PlayfabManager {
  public:
    using Entries = std::vector<playfab::PlayerLeaderboardEntry>;

    static inline const std::array<std::string, 3> LeaderboardList{"best_time", "high_score", "total_score"};
    static constexpr int MaxLeaderboardEntries = 7;
    // Answers of the load under way; an answer of a load that a newer one replaced is not counted.
    static inline int leaderboardSuccessCount = 0, leaderboardErrorCount = 0;
    static inline std::map<std::string, Entries> LeaderboardData;
    // The player's own boards: the friends of each statistic and its rows around the player.
    static inline std::map<std::string, Entries> FriendLeaderboardData, AroundPlayerData;

    PlayfabManager() = delete;

    // Both actions listen to the sign-in service's events for as long as `owner` lives.
    static void Login(LifeToken owner, std::function<void(const playfab::LoginResult&)> onSuccess,
                      std::function<void(const playfab::PlayFabError&)> onFailed);
    static bool IsLoggedIn();
    // The signed-in player's id, empty when not signed in.
    static std::string PlayerId();

    static void UpdateDisplayName(const std::string& name);
    static void UpdateStatistic(const std::string& name, int value);

    // Loads every board of `LeaderboardList` at once; one failed board fails the load. The
    // actions run once, when the last answer is in, and only while `owner` lives.
    static void LoadLeaderboards(LifeToken owner, std::function<void()> onSuccess, std::function<void()> onFailed);
    static const Entries& GetLeaderboard(const std::string& name);

    // Loads the friends' board and the board around the player for every statistic; `onDone`
    // runs once all six have answered (a failed one keeps that board's previous rows).
    static void LoadPlayerBoards(LifeToken owner, std::function<void()> onDone);
    static const Entries& GetFriendLeaderboard(const std::string& name);
    static const Entries& GetLeaderboardAroundPlayer(const std::string& name);

  private:
    static void ErrorReport();
};

}  // namespace zb
