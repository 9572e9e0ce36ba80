/*
 * Stores players' statistics and answers rankings computed from the table at each call; no rank is
 * stored. Requests are read through the member helpers, so bad input leaves as an InvalidParams
 * error before the query that would use it. The board and the around-player call share one row
 * builder, and the rank counted for the latter has to follow that builder's sort order. The
 * Version reported is a constant 0.
 */
#include "statistics.hpp"

#include <algorithm>

#include "api_error.hpp"
#include "request.hpp"
#include "sqlite_db.hpp"

namespace zb::server {

using nlohmann::json;

namespace {

// Ranked rows of one statistic: highest value first, the earlier score first among equals.
json leaderboardRows(CallContext& ctx, const std::string& stat, std::int64_t start,
                     std::int64_t count) {
    // Starts as an array so that a board without rows is answered as [] and not as null.
    json rows = json::array();
    auto q = ctx.db.prepare(
        "SELECT s.player, s.value, p.display_name FROM statistics s JOIN players p ON p.id = "
        "s.player "
        "WHERE s.name = ?1 ORDER BY s.value DESC, s.updated ASC, s.player ASC LIMIT ?2 OFFSET ?3");
    q.bind(1, stat).bind(2, count).bind(3, start);
    // Positions count from 0 over the whole board: start 20 with count 10 labels its rows 20 to
    // 29.
    std::int64_t position = start;
    while (q.step()) {
        json row = {
            {"Position", position++}, {"StatValue", q.integer(1)}, {"PlayFabId", q.text(0)}};
        // A player without a display name gets no DisplayName member at all, not a null one.
        if (!q.isNull(2)) row["DisplayName"] = q.text(2);
        rows.push_back(row);
    }
    return rows;
}

// Absent gives 10; a value outside 1 to 100 is an error and is not clamped.
std::int64_t maxResults(const json& r) {
    std::int32_t n = member::int32(r, "MaxResultsCount", 10);
    if (n < 1 || n > 100) throw errors::invalidParams("MaxResultsCount must be 1 to 100");
    return n;
}

}  // namespace

json updatePlayerStatistics(const json& r, CallContext& ctx) {
    // Server calls always pass; client calls need the setting.
    if (!ctx.server && !ctx.config.clientUpdatesStatistics) throw errors::apiNotEnabled();
    // On a request that is not an object, find returns end(), so that case gets the same error as
    // a missing list.
    auto it = r.find("Statistics");
    if (it == r.end() || !it->is_array()) throw errors::invalidParams("Statistics must be a list");
    // Rows are written as the loop goes and no transaction is opened here, so an error at a later
    // entry undoes the earlier ones only if the caller holds a transaction.
    for (const auto& s : *it) {
        if (!s.is_object()) throw errors::invalidParams("a statistic must be an object");
        std::string name = member::text(s, "StatisticName");
        // The length is counted in bytes, not characters.
        if (name.empty() || name.size() > 50)
            throw errors::invalidParams("StatisticName is not valid");
        std::int32_t value = member::int32(s, "Value");
        if (!ctx.server) {
            // A game client posts only what its runs produce, within what a run can reach.
            auto bound = ctx.config.clientStatistics.find(name);
            if (bound == ctx.config.clientStatistics.end())
                throw errors::invalidParams(
                    "the statistic " + name + " is not posted by game clients",
                    {{"StatisticName", {"not posted by game clients"}}});
            // Both bounds are themselves allowed values.
            if (value < bound->second.min || value > bound->second.max)
                throw errors::invalidParams("the value of " + name + " must be " +
                                                std::to_string(bound->second.min) + " to " +
                                                std::to_string(bound->second.max),
                                            {{"Value", {"out of range"}}});
        }
        // What is kept on a replaced row is the latest value, not the best. The time is renewed
        // even when the value is unchanged, which moves the player behind others with an equal
        // score.
        ctx.db
            .prepare(
                "INSERT OR REPLACE INTO statistics (player, name, value, updated) VALUES (?1, ?2, "
                "?3, ?4)")
            .bind(1, ctx.player)
            .bind(2, name)
            .bind(3, value)
            .bind(4, now())
            .run();
    }
    return json::object();
}

json getPlayerStatistics(const json& r, CallContext& ctx) {
    const std::vector<std::string> names = member::texts(r, "StatisticNames");
    json stats = json::array();
    auto q = ctx.db.prepare("SELECT name, value FROM statistics WHERE player = ?1 ORDER BY name");
    q.bind(1, ctx.player);
    while (q.step()) {
        std::string name = q.text(0);
        // No names means all statistics; a requested name the player has no row for is left out
        // without an error.
        if (!names.empty() && std::find(names.begin(), names.end(), name) == names.end()) continue;
        stats.push_back({{"StatisticName", name}, {"Value", q.integer(1)}, {"Version", 0}});
    }
    return {{"Statistics", stats}};
}

json getLeaderboard(const json& r, CallContext& ctx) {
    std::string stat = member::text(r, "StatisticName");
    std::int32_t start = member::int32(r, "StartPosition", 0);
    if (start < 0) throw errors::invalidParams("StartPosition must not be negative");
    return {{"Leaderboard", leaderboardRows(ctx, stat, start, maxResults(r))}, {"Version", 0}};
}

// Players have no friends here (no friend list, no linked social graph), so the board holds
// the player alone, ranked among the friends as the service ranks them, from 0.
json getFriendLeaderboard(const json& r, CallContext& ctx) {
    std::string stat = member::text(r, "StatisticName");
    std::int32_t start = member::int32(r, "StartPosition", 0);
    if (start < 0) throw errors::invalidParams("StartPosition must not be negative");
    // Called only for its check: the one row fits whatever count is allowed, but a bad count must
    // still be refused.
    maxResults(r);
    json rows = json::array();
    // The only possible row is at position 0, so a later start is past the end.
    if (start > 0) return {{"Leaderboard", rows}, {"Version", 0}};
    auto q = ctx.db.prepare(
        "SELECT s.value, p.display_name FROM statistics s JOIN players p ON p.id = s.player "
        "WHERE s.name = ?1 AND s.player = ?2");
    q.bind(1, stat).bind(2, ctx.player);
    // A player without this statistic gets an empty board.
    if (q.step()) {
        json row = {{"Position", 0}, {"StatValue", q.integer(0)}, {"PlayFabId", ctx.player}};
        if (!q.isNull(1)) row["DisplayName"] = q.text(1);
        rows.push_back(row);
    }
    return {{"Leaderboard", rows}, {"Version", 0}};
}

json getLeaderboardAroundPlayer(const json& r, CallContext& ctx) {
    std::string stat = member::text(r, "StatisticName");
    std::int64_t count = maxResults(r);
    std::int64_t rank = 0;
    // Counts the rows ahead of the player, which is the player's position from 0. The comparison
    // mirrors the ORDER BY in leaderboardRows (value, then time, then player id); if one changes
    // alone, the window is no longer centred on the player. Without a row of their own the join is
    // empty, the count is 0 and the top of the board is returned.
    auto q = ctx.db.prepare(
        "SELECT COUNT(*) FROM statistics a JOIN statistics me ON me.player = ?2 AND me.name = ?1 "
        "WHERE a.name = ?1 AND (a.value > me.value OR (a.value = me.value AND (a.updated < "
        "me.updated OR "
        "(a.updated = me.updated AND a.player < me.player))))");
    q.bind(1, stat).bind(2, ctx.player);
    if (q.step()) rank = q.integer(0);
    // Rank 7 with count 5 starts at 7 - 2 = 5 and shows positions 5 to 9; rank 1 with count 10
    // would start at -4 and is held at 0.
    std::int64_t start = std::max<std::int64_t>(0, rank - count / 2);
    return {{"Leaderboard", leaderboardRows(ctx, stat, start, count)}, {"Version", 0}};
}

// Takes the player as an argument, so the profile need not be the caller's; the name member here
// is Name, not StatisticName.
json profileStatistics(CallContext& ctx, const std::string& player) {
    json stats = json::array();
    auto q = ctx.db.prepare("SELECT name, value FROM statistics WHERE player = ?1 ORDER BY name");
    q.bind(1, player);
    while (q.step())
        stats.push_back({{"Name", q.text(0)}, {"Value", q.integer(1)}, {"Version", 0}});
    return stats;
}

}  // namespace zb::server
