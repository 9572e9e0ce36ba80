#include "accounts.hpp"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <ctime>
#include <limits>
#include <regex>

#include "api_error.hpp"
#include "password.hpp"
#include "sqlite_db.hpp"
#include "stored_secret.hpp"

namespace zb::server {

using nlohmann::json;

namespace {

std::int64_t now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string isoTime(std::int64_t t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// Typed members of a request; a wrong type is InvalidParams naming the member.
std::string str(const json& r, const char* key, bool required = true) {
    auto it = r.find(key);
    if (it == r.end() || it->is_null()) {
        if (required) throw errors::invalidParams(std::string(key) + " is required", {{key, {"required"}}});
        return {};
    }
    if (!it->is_string()) throw errors::invalidParams(std::string(key) + " must be a string");
    return it->get<std::string>();
}

bool flag(const json& r, const char* key) {
    auto it = r.find(key);
    if (it == r.end() || it->is_null()) return false;
    if (!it->is_boolean()) throw errors::invalidParams(std::string(key) + " must be true or false");
    return it->get<bool>();
}

std::int32_t int32(const json& r, const char* key, std::optional<std::int32_t> fallback = std::nullopt) {
    auto it = r.find(key);
    if (it == r.end() || it->is_null()) {
        if (fallback) return *fallback;
        throw errors::invalidParams(std::string(key) + " is required");
    }
    if (!it->is_number_integer()) throw errors::invalidParams(std::string(key) + " must be an integer");
    auto v = it->get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        throw errors::invalidParams(std::string(key) + " is out of range");
    return static_cast<std::int32_t>(v);
}

void checkTitle(const json& r, const BackendConfig& c) {
    if (str(r, "TitleId", false) != c.titleId) throw errors::invalidTitleId();
}

bool validEmail(const std::string& e) {
    static const std::regex re(R"([^@\s]+@[^@\s]+\.[^@\s]+)");
    return e.size() <= 254 && std::regex_match(e, re);
}

bool validUsername(const std::string& u) {
    return u.size() >= 3 && u.size() <= 20 &&
           std::all_of(u.begin(), u.end(), [](unsigned char c) { return std::isalnum(c); });
}

bool validPassword(const std::string& p) { return p.size() >= 6 && p.size() <= 100; }

std::string newPlayer(Db& db) {
    std::string id;
    do {
        id = randomHex(8);
        std::transform(id.begin(), id.end(), id.begin(), ::toupper);
    } while (db.prepare("SELECT 1 FROM players WHERE id = ?1").bind(1, id).step());
    db.prepare("INSERT INTO players (id, created) VALUES (?1, ?2)").bind(1, id).bind(2, now()).run();
    return id;
}

std::string linkedPlayer(Db& db, const std::string& kind, const std::string& value) {
    auto q = db.prepare("SELECT player FROM links WHERE kind = ?1 AND value = ?2");
    q.bind(1, kind).bind(2, value);
    return q.step() ? q.text(0) : std::string();
}

void link(Db& db, const std::string& kind, const std::string& value, const std::string& player) {
    db.prepare("INSERT OR REPLACE INTO links (kind, value, player, linked) VALUES (?1, ?2, ?3, ?4)")
        .bind(1, kind).bind(2, value).bind(3, player).bind(4, now()).run();
}

json accountInfo(Db& db, const std::string& player) {
    auto q = db.prepare("SELECT created, username, email, display_name FROM players WHERE id = ?1");
    q.bind(1, player);
    if (!q.step()) throw errors::accountNotFound();
    json info = {{"PlayFabId", player}, {"Created", isoTime(q.integer(0))}};
    json title = {{"Created", isoTime(q.integer(0))}};
    if (!q.isNull(1)) info["Username"] = q.text(1);
    if (!q.isNull(2)) info["PrivateInfo"] = {{"Email", q.text(2)}};
    if (!q.isNull(3)) title["DisplayName"] = q.text(3);
    info["TitleInfo"] = title;
    auto links = db.prepare("SELECT kind, value FROM links WHERE player = ?1 ORDER BY linked");
    links.bind(1, player);
    while (links.step()) {
        std::string kind = links.text(0), value = links.text(1);
        if (kind == "custom") info["CustomIdInfo"] = {{"CustomId", value}};
        if (kind == "android") info["AndroidDeviceInfo"] = {{"AndroidDeviceId", value}};
        if (kind == "facebook") info["FacebookInfo"] = {{"FacebookId", value}};
    }
    return info;
}

json loginResult(CallContext& ctx, const std::string& player, bool created, const json& request) {
    std::int64_t last = 0;
    {
        auto q = ctx.db.prepare("SELECT last_login FROM players WHERE id = ?1");
        q.bind(1, player);
        if (q.step() && !q.isNull(0)) last = q.integer(0);
    }
    const std::int64_t t = now();
    ctx.db.prepare("UPDATE players SET last_login = ?2 WHERE id = ?1").bind(1, player).bind(2, t).run();
    std::string ticket = player + "-" + randomHex(24);
    ctx.db.prepare("INSERT INTO sessions (ticket, player, expires) VALUES (?1, ?2, ?3)")
        .bind(1, storedSecret(ticket)).bind(2, player).bind(3, t + ctx.config.ticketLifetime.count()).run();
    ctx.db.prepare("DELETE FROM sessions WHERE expires < ?1").bind(1, t).run();
    json result = {{"SessionTicket", ticket},
                   {"PlayFabId", player},
                   {"NewlyCreated", created},
                   {"EntityToken",
                    {{"EntityToken", randomHex(24)},
                     {"TokenExpiration", isoTime(t + ctx.config.ticketLifetime.count())},
                     {"Entity", {{"Id", player}, {"Type", "title_player_account"}}}}},
                   {"InfoResultPayload", json::object()}};
    if (last) result["LastLoginTime"] = isoTime(last);
    const json params = request.value("InfoRequestParameters", json::object());
    if (params.is_object() && params.value("GetUserAccountInfo", false))
        result["InfoResultPayload"]["AccountInfo"] = accountInfo(ctx.db, player);
    return result;
}

// The shared path of the logins by a linked identifier.
json loginByLink(const json& r, CallContext& ctx, const char* member, const char* kind) {
    checkTitle(r, ctx.config);
    std::string value = str(r, member);
    if (value.empty() || value.size() > 100) throw errors::invalidParams(std::string(member) + " is not valid");
    std::string player = linkedPlayer(ctx.db, kind, value);
    bool created = false;
    if (player.empty()) {
        if (!flag(r, "CreateAccount")) throw errors::accountNotFound();
        player = newPlayer(ctx.db);
        link(ctx.db, kind, value, player);
        created = true;
    }
    return loginResult(ctx, player, created, r);
}

json loginWithEmail(const json& r, CallContext& ctx) {
    checkTitle(r, ctx.config);
    std::string email = str(r, "Email"), password = str(r, "Password");
    if (!validEmail(email)) throw errors::invalidEmailAddress();
    if (!validPassword(password))
        throw errors::invalidParams("Password must be 6 to 100 characters", {{"Password", {"6 to 100 characters"}}});
    auto q = ctx.db.prepare("SELECT id, password_hash FROM players WHERE email = ?1 COLLATE NOCASE");
    q.bind(1, email);
    if (!q.step()) throw errors::accountNotFound();
    const std::string stored = q.text(1);
    const bool matches = !ctx.password.checkedHash.empty() && stored == ctx.password.checkedHash
                             ? ctx.password.matches
                             : verifyPassword(password, stored);
    if (!matches) throw errors::invalidEmailOrPassword();
    return loginResult(ctx, q.text(0), false, r);
}

json loginWithFacebook(const json& r, CallContext& ctx) {
    checkTitle(r, ctx.config);
    std::string token = str(r, "AccessToken");
    auto q = ctx.db.prepare("SELECT facebook_id FROM facebook_tokens WHERE token = ?1 AND expires > ?2");
    q.bind(1, storedSecret(token)).bind(2, now());
    if (!q.step()) throw errors::invalidFacebookToken();
    std::string fbId = q.text(0);
    std::string player = linkedPlayer(ctx.db, "facebook", fbId);
    bool created = false;
    if (player.empty()) {
        if (!flag(r, "CreateAccount")) throw errors::accountNotFound();
        player = newPlayer(ctx.db);
        link(ctx.db, "facebook", fbId, player);
        created = true;
    }
    return loginResult(ctx, player, created, r);
}

json addUsernamePassword(const json& r, CallContext& ctx) {
    std::string username = str(r, "Username"), email = str(r, "Email"), password = str(r, "Password");
    if (!validUsername(username)) throw errors::invalidUsername();
    if (!validEmail(email)) throw errors::invalidEmailAddress();
    if (!validPassword(password)) throw errors::invalidPassword();
    auto mine = ctx.db.prepare("SELECT username FROM players WHERE id = ?1");
    mine.bind(1, ctx.player);
    if (mine.step() && !mine.isNull(0)) throw errors::accountAlreadyLinked();
    if (ctx.db.prepare("SELECT 1 FROM players WHERE username = ?1 COLLATE NOCASE").bind(1, username).step())
        throw errors::usernameNotAvailable();
    if (ctx.db.prepare("SELECT 1 FROM players WHERE email = ?1 COLLATE NOCASE").bind(1, email).step())
        throw errors::emailAddressNotAvailable();
    ctx.db.prepare("UPDATE players SET username = ?2, email = ?3, password_hash = ?4 WHERE id = ?1")
        .bind(1, ctx.player).bind(2, username).bind(3, email)
        .bind(4, ctx.password.newHash.empty() ? hashPassword(password) : ctx.password.newHash).run();
    return {{"Username", username}};
}

json linkCustomId(const json& r, CallContext& ctx) {
    std::string id = str(r, "CustomId");
    if (id.empty() || id.size() > 100) throw errors::invalidParams("CustomId is not valid");
    std::string owner = linkedPlayer(ctx.db, "custom", id);
    if (!owner.empty() && owner != ctx.player && !flag(r, "ForceLink")) throw errors::linkedIdentifierAlreadyClaimed();
    auto mine = ctx.db.prepare("SELECT value FROM links WHERE kind = 'custom' AND player = ?1");
    mine.bind(1, ctx.player);
    if (mine.step() && mine.text(0) != id) {
        if (!flag(r, "ForceLink")) throw errors::accountAlreadyLinked();
        ctx.db.prepare("DELETE FROM links WHERE kind = 'custom' AND player = ?1").bind(1, ctx.player).run();
    }
    link(ctx.db, "custom", id, ctx.player);
    return json::object();
}

json unlinkAndroidDeviceId(const json& r, CallContext& ctx) {
    std::string device = str(r, "AndroidDeviceId", false);
    if (device.empty()) {
        auto last = ctx.db.prepare(
            "SELECT value FROM links WHERE kind = 'android' AND player = ?1 ORDER BY linked DESC LIMIT 1");
        last.bind(1, ctx.player);
        if (!last.step()) return json::object();
        device = last.text(0);
    }
    ctx.db.prepare("DELETE FROM links WHERE kind = 'android' AND value = ?1 AND player = ?2")
        .bind(1, device).bind(2, ctx.player).run();
    return json::object();
}

json getAccountInfo(const json&, CallContext& ctx) { return {{"AccountInfo", accountInfo(ctx.db, ctx.player)}}; }

std::int64_t balance(Db& db, const std::string& player, const std::string& code) {
    auto q = db.prepare("SELECT amount FROM currency WHERE player = ?1 AND code = ?2");
    q.bind(1, player).bind(2, code);
    return q.step() ? q.integer(0) : 0;
}

void setBalance(Db& db, const std::string& player, const std::string& code, std::int64_t amount) {
    db.prepare("INSERT OR REPLACE INTO currency (player, code, amount) VALUES (?1, ?2, ?3)")
        .bind(1, player).bind(2, code).bind(3, amount).run();
}

json inventoryItem(const Stmt& q) {
    json item = {{"ItemId", q.text(0)}, {"ItemInstanceId", q.text(1)}, {"CatalogVersion", q.text(2)},
                 {"PurchaseDate", isoTime(q.integer(4))}};
    if (!q.isNull(3)) {
        item["UnitPrice"] = q.integer(3);
        item["UnitCurrency"] = "BK";
    }
    return item;
}

json getUserInventory(const json&, CallContext& ctx) {
    json inventory = json::array();
    auto q = ctx.db.prepare(
        "SELECT item, instance, catalog, price, created FROM inventory WHERE player = ?1 ORDER BY rowid");
    q.bind(1, ctx.player);
    while (q.step()) inventory.push_back(inventoryItem(q));
    json currency = json::object();
    for (const auto& code : ctx.config.currencies) currency[code] = balance(ctx.db, ctx.player, code);
    return {{"Inventory", inventory}, {"VirtualCurrency", currency}, {"VirtualCurrencyRechargeTimes", json::object()}};
}

std::int64_t dataVersion(Db& db, const std::string& player) {
    auto q = db.prepare("SELECT data_version FROM players WHERE id = ?1");
    q.bind(1, player);
    return q.step() ? q.integer(0) : 0;
}

json getUserData(const json& r, CallContext& ctx) {
    std::vector<std::string> keys;
    if (auto it = r.find("Keys"); it != r.end() && !it->is_null()) {
        if (!it->is_array()) throw errors::invalidParams("Keys must be a list");
        for (const auto& k : *it) {
            if (!k.is_string()) throw errors::invalidParams("Keys must be strings");
            keys.push_back(k.get<std::string>());
        }
    }
    json data = json::object();
    auto q = ctx.db.prepare("SELECT key, value, updated FROM user_data WHERE player = ?1 ORDER BY key");
    q.bind(1, ctx.player);
    while (q.step()) {
        std::string key = q.text(0);
        if (!keys.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
        data[key] = {{"Value", q.text(1)}, {"LastUpdated", isoTime(q.integer(2))}, {"Permission", "Private"}};
    }
    return {{"Data", data}, {"DataVersion", dataVersion(ctx.db, ctx.player)}};
}

json updateUserData(const json& r, CallContext& ctx) {
    constexpr std::size_t kMaxKey = 64, kMaxValue = 10000;
    if (auto it = r.find("Data"); it != r.end() && !it->is_null()) {
        if (!it->is_object()) throw errors::invalidParams("Data must be an object");
        for (const auto& [key, value] : it->items()) {
            if (key.empty() || key.size() > kMaxKey) throw errors::invalidParams("a key must be 1 to 64 characters");
            if (value.is_null()) {
                ctx.db.prepare("DELETE FROM user_data WHERE player = ?1 AND key = ?2").bind(1, ctx.player).bind(2, key).run();
                continue;
            }
            if (!value.is_string() || value.get<std::string>().size() > kMaxValue)
                throw errors::invalidParams("values must be strings of at most 10000 characters");
            ctx.db.prepare("INSERT OR REPLACE INTO user_data (player, key, value, updated) VALUES (?1, ?2, ?3, ?4)")
                .bind(1, ctx.player).bind(2, key).bind(3, value.get<std::string>()).bind(4, now()).run();
        }
    }
    if (auto it = r.find("KeysToRemove"); it != r.end() && it->is_array()) {
        for (const auto& k : *it)
            if (k.is_string())
                ctx.db.prepare("DELETE FROM user_data WHERE player = ?1 AND key = ?2")
                    .bind(1, ctx.player).bind(2, k.get<std::string>()).run();
    }
    ctx.db.prepare("UPDATE players SET data_version = data_version + 1 WHERE id = ?1").bind(1, ctx.player).run();
    return {{"DataVersion", dataVersion(ctx.db, ctx.player)}};
}

std::string currencyCode(const json& r, const BackendConfig& c) {
    std::string code = str(r, "VirtualCurrency");
    if (std::find(c.currencies.begin(), c.currencies.end(), code) == c.currencies.end())
        throw errors::invalidParams("no virtual currency " + code);
    return code;
}

json addUserVirtualCurrency(const json& r, CallContext& ctx) {
    if (!ctx.config.clientAddsCurrency) throw errors::apiNotEnabled();
    std::string code = currencyCode(r, ctx.config);
    std::int32_t amount = int32(r, "Amount");
    if (amount < 0) throw errors::invalidParams("Amount must not be negative");
    std::int64_t before = balance(ctx.db, ctx.player, code);
    std::int64_t after = std::min<std::int64_t>(before + amount, std::numeric_limits<std::int32_t>::max());
    setBalance(ctx.db, ctx.player, code, after);
    return {{"Balance", after}, {"BalanceChange", after - before}, {"PlayFabId", ctx.player}, {"VirtualCurrency", code}};
}

json grantItem(CallContext& ctx, const std::string& player, const std::string& item, std::optional<std::int64_t> price) {
    std::string instance = randomHex(8);
    std::transform(instance.begin(), instance.end(), instance.begin(), ::toupper);
    auto ins = ctx.db.prepare(
        "INSERT INTO inventory (instance, player, item, catalog, price, created) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    ins.bind(1, instance).bind(2, player).bind(3, item).bind(4, ctx.config.catalogVersion).bind(6, now());
    if (price) ins.bind(5, *price);
    else ins.bindNull(5);
    ins.run();
    return {{"ItemId", item}, {"ItemInstanceId", instance}, {"CatalogVersion", ctx.config.catalogVersion}};
}

json purchaseItem(const json& r, CallContext& ctx) {
    std::string item = str(r, "ItemId");
    std::int32_t price = int32(r, "Price");
    std::string code = currencyCode(r, ctx.config);
    std::string catalog = str(r, "CatalogVersion", false);
    if (!catalog.empty() && catalog != ctx.config.catalogVersion) throw errors::itemNotFound(item);
    auto it = ctx.config.catalog.find(item);
    if (it == ctx.config.catalog.end()) throw errors::itemNotFound(item);
    if (price < 0 || (it->second && *it->second != price)) throw errors::wrongPrice();
    std::int64_t funds = balance(ctx.db, ctx.player, code);
    if (funds < price) throw errors::insufficientFunds();
    setBalance(ctx.db, ctx.player, code, funds - price);
    json bought = grantItem(ctx, ctx.player, item, price);
    bought["UnitPrice"] = price;
    bought["UnitCurrency"] = code;
    return {{"Items", json::array({bought})}};
}

bool profane(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    for (const char* word : {"fuck", "shit", "cunt", "nigger", "bitch", "whore"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

json updateDisplayName(const json& r, CallContext& ctx) {
    std::string name = str(r, "DisplayName");
    if (name.size() < 3 || name.size() > 25)
        throw errors::invalidParams("DisplayName must be 3 to 25 characters", {{"DisplayName", {"3 to 25 characters"}}});
    if (profane(name)) throw errors::profaneDisplayName();
    auto q = ctx.db.prepare("SELECT 1 FROM players WHERE display_name = ?1 COLLATE NOCASE AND id <> ?2");
    q.bind(1, name).bind(2, ctx.player);
    if (q.step()) throw errors::nameNotAvailable();
    ctx.db.prepare("UPDATE players SET display_name = ?2 WHERE id = ?1").bind(1, ctx.player).bind(2, name).run();
    return {{"DisplayName", name}};
}

json updatePlayerStatistics(const json& r, CallContext& ctx) {
    if (!ctx.config.clientUpdatesStatistics) throw errors::apiNotEnabled();
    auto it = r.find("Statistics");
    if (it == r.end() || !it->is_array()) throw errors::invalidParams("Statistics must be a list");
    for (const auto& s : *it) {
        if (!s.is_object()) throw errors::invalidParams("a statistic must be an object");
        std::string name = str(s, "StatisticName");
        if (name.empty() || name.size() > 50) throw errors::invalidParams("StatisticName is not valid");
        std::int32_t value = int32(s, "Value");
        ctx.db.prepare("INSERT OR REPLACE INTO statistics (player, name, value, updated) VALUES (?1, ?2, ?3, ?4)")
            .bind(1, ctx.player).bind(2, name).bind(3, value).bind(4, now()).run();
    }
    return json::object();
}

json getPlayerStatistics(const json& r, CallContext& ctx) {
    std::vector<std::string> names;
    if (auto it = r.find("StatisticNames"); it != r.end() && it->is_array())
        for (const auto& n : *it)
            if (n.is_string()) names.push_back(n.get<std::string>());
    json stats = json::array();
    auto q = ctx.db.prepare("SELECT name, value FROM statistics WHERE player = ?1 ORDER BY name");
    q.bind(1, ctx.player);
    while (q.step()) {
        std::string name = q.text(0);
        if (!names.empty() && std::find(names.begin(), names.end(), name) == names.end()) continue;
        stats.push_back({{"StatisticName", name}, {"Value", q.integer(1)}, {"Version", 0}});
    }
    return {{"Statistics", stats}};
}

// Ranked rows of one statistic: highest value first, the earlier score first among equals.
json leaderboardRows(CallContext& ctx, const std::string& stat, std::int64_t start, std::int64_t count) {
    json rows = json::array();
    auto q = ctx.db.prepare(
        "SELECT s.player, s.value, p.display_name FROM statistics s JOIN players p ON p.id = s.player "
        "WHERE s.name = ?1 ORDER BY s.value DESC, s.updated ASC, s.player ASC LIMIT ?2 OFFSET ?3");
    q.bind(1, stat).bind(2, count).bind(3, start);
    std::int64_t position = start;
    while (q.step()) {
        json row = {{"Position", position++}, {"StatValue", q.integer(1)}, {"PlayFabId", q.text(0)}};
        if (!q.isNull(2)) row["DisplayName"] = q.text(2);
        rows.push_back(row);
    }
    return rows;
}

std::int64_t maxResults(const json& r) {
    std::int32_t n = int32(r, "MaxResultsCount", 10);
    if (n < 1 || n > 100) throw errors::invalidParams("MaxResultsCount must be 1 to 100");
    return n;
}

json getLeaderboard(const json& r, CallContext& ctx) {
    std::string stat = str(r, "StatisticName");
    std::int32_t start = int32(r, "StartPosition", 0);
    if (start < 0) throw errors::invalidParams("StartPosition must not be negative");
    return {{"Leaderboard", leaderboardRows(ctx, stat, start, maxResults(r))}, {"Version", 0}};
}

// Players have no friends here (no friend list, no linked social graph), so the board holds
// the player alone, ranked among the friends as the service ranks them, from 0.
json getFriendLeaderboard(const json& r, CallContext& ctx) {
    std::string stat = str(r, "StatisticName");
    std::int32_t start = int32(r, "StartPosition", 0);
    if (start < 0) throw errors::invalidParams("StartPosition must not be negative");
    maxResults(r);
    json rows = json::array();
    if (start > 0) return {{"Leaderboard", rows}, {"Version", 0}};
    auto q = ctx.db.prepare(
        "SELECT s.value, p.display_name FROM statistics s JOIN players p ON p.id = s.player "
        "WHERE s.name = ?1 AND s.player = ?2");
    q.bind(1, stat).bind(2, ctx.player);
    if (q.step()) {
        json row = {{"Position", 0}, {"StatValue", q.integer(0)}, {"PlayFabId", ctx.player}};
        if (!q.isNull(1)) row["DisplayName"] = q.text(1);
        rows.push_back(row);
    }
    return {{"Leaderboard", rows}, {"Version", 0}};
}

json getLeaderboardAroundPlayer(const json& r, CallContext& ctx) {
    std::string stat = str(r, "StatisticName");
    std::int64_t count = maxResults(r);
    std::int64_t rank = 0;
    auto q = ctx.db.prepare(
        "SELECT COUNT(*) FROM statistics a JOIN statistics me ON me.player = ?2 AND me.name = ?1 "
        "WHERE a.name = ?1 AND (a.value > me.value OR (a.value = me.value AND (a.updated < me.updated OR "
        "(a.updated = me.updated AND a.player < me.player))))");
    q.bind(1, stat).bind(2, ctx.player);
    if (q.step()) rank = q.integer(0);
    std::int64_t start = std::max<std::int64_t>(0, rank - count / 2);
    return {{"Leaderboard", leaderboardRows(ctx, stat, start, count)}, {"Version", 0}};
}

json grantItemsToUser(const json& r, CallContext& ctx) {
    if (ctx.config.secretKey.empty() || !constantTimeEqual(ctx.secretKey, ctx.config.secretKey))
        throw errors::notAuthenticated();
    std::string player = str(r, "PlayFabId");
    if (!ctx.db.prepare("SELECT 1 FROM players WHERE id = ?1").bind(1, player).step()) throw errors::accountNotFound();
    auto it = r.find("ItemIds");
    if (it == r.end() || !it->is_array()) throw errors::invalidParams("ItemIds must be a list");
    json results = json::array();
    for (const auto& id : *it) {
        if (!id.is_string()) throw errors::invalidParams("ItemIds must be strings");
        std::string item = id.get<std::string>();
        if (!ctx.config.catalog.count(item)) {
            results.push_back({{"PlayFabId", player}, {"ItemId", item}, {"Result", false}});
            continue;
        }
        json granted = grantItem(ctx, player, item, std::nullopt);
        granted["PlayFabId"] = player;
        granted["Result"] = true;
        results.push_back(granted);
    }
    return {{"ItemGrantResults", results}};
}

// The grant for a game that holds no secret key: the session proves the player, and the
// backend grants with its own key, only ever to the caller.
json relayGrantItemsToUser(const json& r, CallContext& ctx) {
    if (str(r, "PlayFabId") != ctx.player) throw errors::notAuthenticated();
    CallContext server = ctx;
    server.secretKey = ctx.config.secretKey;
    return grantItemsToUser(r, server);
}

}  // namespace

PasswordWork passwordWork(const std::string& call, const json& request, const LockedRead& read) {
    PasswordWork work;
    auto text = [&](const char* key) {
        auto it = request.find(key);
        return it != request.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const std::string password = text("Password");
    // Requests the call refuses anyway cost no hash.
    if (!validPassword(password)) return work;
    if (call == "Client/AddUsernamePassword") {
        if (validUsername(text("Username")) && validEmail(text("Email"))) work.newHash = hashPassword(password);
    } else if (call == "Client/LoginWithEmailAddress") {
        const std::string email = text("Email");
        if (!validEmail(email)) return work;
        read([&](Db& db) {
            auto q = db.prepare("SELECT password_hash FROM players WHERE email = ?1 COLLATE NOCASE");
            q.bind(1, email);
            if (q.step() && !q.isNull(0)) work.checkedHash = q.text(0);
        });
        if (!work.checkedHash.empty()) work.matches = verifyPassword(password, work.checkedHash);
    }
    return work;
}

void createSchema(Db& db) {
    db.exec(R"(
        CREATE TABLE IF NOT EXISTS players (id TEXT PRIMARY KEY, created INTEGER NOT NULL,
            username TEXT UNIQUE COLLATE NOCASE, email TEXT UNIQUE COLLATE NOCASE, password_hash TEXT,
            display_name TEXT COLLATE NOCASE, last_login INTEGER, data_version INTEGER NOT NULL DEFAULT 0);
        CREATE TABLE IF NOT EXISTS links (kind TEXT NOT NULL, value TEXT NOT NULL,
            player TEXT NOT NULL REFERENCES players(id), linked INTEGER NOT NULL, PRIMARY KEY (kind, value));
        CREATE TABLE IF NOT EXISTS sessions (ticket TEXT PRIMARY KEY,
            player TEXT NOT NULL REFERENCES players(id), expires INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS inventory (instance TEXT PRIMARY KEY,
            player TEXT NOT NULL REFERENCES players(id), item TEXT NOT NULL, catalog TEXT NOT NULL,
            price INTEGER, created INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS currency (player TEXT NOT NULL REFERENCES players(id), code TEXT NOT NULL,
            amount INTEGER NOT NULL, PRIMARY KEY (player, code));
        CREATE TABLE IF NOT EXISTS user_data (player TEXT NOT NULL REFERENCES players(id), key TEXT NOT NULL,
            value TEXT NOT NULL, updated INTEGER NOT NULL, PRIMARY KEY (player, key));
        CREATE TABLE IF NOT EXISTS statistics (player TEXT NOT NULL REFERENCES players(id), name TEXT NOT NULL,
            value INTEGER NOT NULL, updated INTEGER NOT NULL, PRIMARY KEY (player, name));
        CREATE INDEX IF NOT EXISTS statistics_rank ON statistics (name, value DESC, updated);
        CREATE TABLE IF NOT EXISTS facebook_tokens (token TEXT PRIMARY KEY, facebook_id TEXT NOT NULL,
            name TEXT NOT NULL, expires INTEGER NOT NULL);
    )");
}

std::string playerOfTicket(Db& db, const std::string& ticket) {
    if (ticket.empty()) return {};
    auto q = db.prepare("SELECT player FROM sessions WHERE ticket = ?1 AND expires > ?2");
    q.bind(1, storedSecret(ticket)).bind(2, now());
    return q.step() ? q.text(0) : std::string();
}

const std::map<std::string, CallInfo>& calls() {
    using A = CallInfo::Auth;
    static const std::map<std::string, CallInfo> table = {
        {"Client/LoginWithAndroidDeviceID",
         {[](const json& r, CallContext& c) { return loginByLink(r, c, "AndroidDeviceId", "android"); }, A::None}},
        {"Client/LoginWithCustomID",
         {[](const json& r, CallContext& c) { return loginByLink(r, c, "CustomId", "custom"); }, A::None}},
        {"Client/LoginWithEmailAddress", {loginWithEmail, A::None}},
        {"Client/LoginWithFacebook", {loginWithFacebook, A::None}},
        {"Client/AddUsernamePassword", {addUsernamePassword, A::Session}},
        {"Client/LinkCustomID", {linkCustomId, A::Session}},
        {"Client/UnlinkAndroidDeviceID", {unlinkAndroidDeviceId, A::Session}},
        {"Client/GetAccountInfo", {getAccountInfo, A::Session}},
        {"Client/GetUserInventory", {getUserInventory, A::Session}},
        {"Client/GetUserData", {getUserData, A::Session}},
        {"Client/UpdateUserData", {updateUserData, A::Session}},
        {"Client/AddUserVirtualCurrency", {addUserVirtualCurrency, A::Session}},
        {"Client/PurchaseItem", {purchaseItem, A::Session}},
        {"Client/UpdateUserTitleDisplayName", {updateDisplayName, A::Session}},
        {"Client/UpdatePlayerStatistics", {updatePlayerStatistics, A::Session}},
        {"Client/GetPlayerStatistics", {getPlayerStatistics, A::Session}},
        {"Client/GetLeaderboard", {getLeaderboard, A::Session}},
        {"Client/GetLeaderboardAroundPlayer", {getLeaderboardAroundPlayer, A::Session}},
        {"Client/GetFriendLeaderboard", {getFriendLeaderboard, A::Session}},
        {"Server/GrantItemsToUser", {grantItemsToUser, A::SecretKey}},
        {"Relay/GrantItemsToUser", {relayGrantItemsToUser, A::Session}},
    };
    return table;
}

}  // namespace zb::server
