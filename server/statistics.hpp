// Players' statistics and the leaderboards ranked on them, as the service's Client and Server
// calls answer them.
#pragma once

#include <nlohmann/json.hpp>

#include "accounts.hpp"

namespace zb::server {

nlohmann::json updatePlayerStatistics(const nlohmann::json& r, CallContext& ctx);
nlohmann::json getPlayerStatistics(const nlohmann::json& r, CallContext& ctx);
nlohmann::json getLeaderboard(const nlohmann::json& r, CallContext& ctx);
nlohmann::json getFriendLeaderboard(const nlohmann::json& r, CallContext& ctx);
nlohmann::json getLeaderboardAroundPlayer(const nlohmann::json& r, CallContext& ctx);
// The player's statistics as a profile lists them: [{Name, Value, Version}].
nlohmann::json profileStatistics(CallContext& ctx, const std::string& player);

}  // namespace zb::server
