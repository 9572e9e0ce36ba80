/*
 * Wraps the PlayFab client for the rest of the game: sign-in with callbacks, display name,
 * statistics and cached leaderboards. Loading and reading boards are separate steps: a load sends
 * one or two requests per name in LeaderboardList, its answers fill the maps, and the getters read
 * only those maps. Load numbers and shared counters tie the many answers of a load to a single
 * completion call, and the owner's LifeToken drops that call once the owner is gone.
 */
#include "online/playfab_manager.hpp"

#include <memory>

#include "online/play_fab_auth_service.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/services.hpp"

namespace zb {

namespace {

const PlayfabManager::Entries& cached(const std::map<std::string, PlayfabManager::Entries>& boards,
                                      const std::string& name) {
    // A shared empty list lets a reference be returned for a board that is not loaded, without
    // adding its name to the map.
    static const PlayfabManager::Entries none;
    auto it = boards.find(name);
    return it == boards.end() ? none : it->second;
}

// Which load is under way: answers of an older one are dropped, so each load completes once,
// after its own answers, and a slow answer never overwrites a newer board.
int boardLoad = 0, playerBoardLoad = 0;

void logError(const char* what, const playfab::PlayFabError& e) {
    log::error("{}", what);
    log::error("{}", e.GenerateErrorReport());
}

}  // namespace

void PlayfabManager::Login(LifeToken owner, std::function<void(const playfab::LoginResult&)> onSuccess,
                           std::function<void(const playfab::PlayFabError&)> onFailed) {
    PlayFabAuthService& auth = PlayFabAuthService::Instance();
    // Attached before Authenticate, which can raise an event inside the call, for instance when
    // there is no client. The listeners are tied to the owner's token.
    if (onSuccess) auth.OnLoginSuccess.AddListener(owner, std::move(onSuccess));
    if (onFailed) auth.OnPlayFabError.AddListener(owner, std::move(onFailed));
    auth.Authenticate();
}

bool PlayfabManager::IsLoggedIn() {
    const playfab::Client* client = playfab::playFabService();
    return client && client->IsClientLoggedIn();
}

// IsLoggedIn is true only with a client present, so the pointer needs no test of its own.
std::string PlayfabManager::PlayerId() { return IsLoggedIn() ? playfab::playFabService()->PlayFabId() : ""; }

void PlayfabManager::ErrorReport() { log::error("The player's display name is taken"); }

void PlayfabManager::UpdateDisplayName(const std::string& name) {
    playfab::Client* client = playfab::playFabService();
    if (!client) return ErrorReport();
    client->UpdateUserTitleDisplayName(
        {name},
        [](const playfab::UpdateUserTitleDisplayNameResult& r) {
            // Written only once the service has accepted the name, so a refused one does not count
            // as picked.
            prefs().writeInt("PlayerNamePicked", 1);
            log::info("The player's display name is now: {}", r.DisplayName);
        },
        [](const playfab::PlayFabError& e) {
            ErrorReport();
            log::error("{}", e.GenerateErrorReport());
        });
}

void PlayfabManager::UpdateStatistic(const std::string& name, int value) {
    playfab::Client* client = playfab::playFabService();
    if (!client) return log::error("UpdateStatistic failed.");
    client->UpdatePlayerStatistics(
        {{{name, value}}}, [](const playfab::EmptyResult&) { log::info("UpdateStatistic (UpdateStatistic) completed."); },
        [](const playfab::PlayFabError& e) { logError("UpdateStatistic failed.", e); });
}

void PlayfabManager::LoadLeaderboards(LifeToken owner, std::function<void()> onSuccess,
                                      std::function<void()> onFailed) {
    // Counters and boards start afresh, so references taken from GetLeaderboard must not be kept
    // across this call. The new load number makes answers still on their way from an older load
    // fall out before they touch the counters.
    leaderboardSuccessCount = 0;
    leaderboardErrorCount = 0;
    LeaderboardData.clear();
    const int load = ++boardLoad;
    playfab::Client* client = playfab::playFabService();
    auto answered = [owner, onSuccess = std::move(onSuccess), onFailed = std::move(onFailed)] {
        // Waits for every board, whether it succeeded or failed. With three names, two successes
        // and one error make 3, and the single failure is enough to call onFailed instead of
        // onSuccess. An empty list sends no requests and calls neither.
        if (leaderboardSuccessCount + leaderboardErrorCount != static_cast<int>(LeaderboardList.size())) return;
        if (owner.expired()) return;
        if (leaderboardErrorCount > 0) {
            if (onFailed) onFailed();
        } else if (onSuccess) {
            onSuccess();
        }
    };
    // Shared because the callbacks of all the requests need the same completion after this
    // function has returned.
    auto done = std::make_shared<decltype(answered)>(std::move(answered));
    for (const std::string& name : LeaderboardList) {
        auto fail = [load, done](const playfab::PlayFabError& e) {
            if (load != boardLoad) return;
            logError("GetLeaderboard failed.", e);
            ++leaderboardErrorCount;
            (*done)();
        };
        if (!client) {
            // With no client each board fails on the spot, so onFailed runs for the last name
            // before LoadLeaderboards returns. Callers must be ready for that.
            fail(playfab::PlayFabError{0, "", "ServiceUnavailable", 0, "the online service is not set up", {}, 0});
            continue;
        }
        client->GetLeaderboard(
            {name, 0, MaxLeaderboardEntries},
            [load, done, name](const playfab::GetLeaderboardResult& r) {
                if (load != boardLoad) return;
                LeaderboardData[name] = r.Leaderboard;
                log::info("GetLeaderboard completed: {}", name);
                ++leaderboardSuccessCount;
                (*done)();
            },
            fail);
    }
}

const PlayfabManager::Entries& PlayfabManager::GetLeaderboard(const std::string& name) {
    return cached(LeaderboardData, name);
}

void PlayfabManager::LoadPlayerBoards(LifeToken owner, std::function<void()> onDone) {
    playfab::Client* client = playfab::playFabService();
    // Returns before a new load number is taken, so onDone is not called and a load under way
    // stays valid.
    if (!client) return;
    const int load = ++playerBoardLoad;
    // Two requests go out for each name, friends and around the player: three names make 6, and
    // onDone runs when the sixth answer brings the count to 0. Failed requests count too, so
    // onDone means answered, not succeeded.
    auto left = std::make_shared<int>(static_cast<int>(LeaderboardList.size()) * 2);
    auto answered = [load, left, owner, onDone = std::move(onDone)] {
        if (load != playerBoardLoad || --*left > 0 || owner.expired()) return;
        if (onDone) onDone();
    };
    auto done = std::make_shared<decltype(answered)>(std::move(answered));
    for (const std::string& name : LeaderboardList) {
        auto keep = [load, done, name](std::map<std::string, Entries>& boards) {
            // The map is captured by reference and must outlive the request. Unlike
            // LoadLeaderboards, nothing is cleared first: an earlier board stays readable until
            // its replacement arrives, and remains if the request fails.
            return [load, done, name, &boards](const playfab::GetLeaderboardResult& r) {
                if (load == playerBoardLoad) boards[name] = r.Leaderboard;
                (*done)();
            };
        };
        auto fail = [done](const char* what) {
            return [done, what](const playfab::PlayFabError& e) {
                logError(what, e);
                (*done)();
            };
        };
        client->GetFriendLeaderboard({name, 0, MaxLeaderboardEntries, true}, keep(FriendLeaderboardData),
                                     fail("GetFriendLeaderboard failed."));
        client->GetLeaderboardAroundPlayer({name, MaxLeaderboardEntries}, keep(AroundPlayerData),
                                           fail("GetLeaderboardAroundPlayer failed."));
    }
}

const PlayfabManager::Entries& PlayfabManager::GetFriendLeaderboard(const std::string& name) {
    return cached(FriendLeaderboardData, name);
}

const PlayfabManager::Entries& PlayfabManager::GetLeaderboardAroundPlayer(const std::string& name) {
    return cached(AroundPlayerData, name);
}

}  // namespace zb
