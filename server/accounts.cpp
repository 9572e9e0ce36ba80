/*
 * Answers the account side of the service: sign-in, linked identifiers, profiles, stored user data
 * and title data, plus the table that maps a call name to its handler. A handler takes the
 * request's JSON and a CallContext, throws one of the errors:: values to refuse, and returns the
 * reply's data object. The logins end in loginResult, which stores the session that playerOfTicket
 * later turns back into a player. Password hashing can be done ahead by passwordWork, whose result
 * the handlers look for in ctx.password. The queries rely on the tables and unique keys that
 * createSchema sets up, so it has to run first.
 */
#include "accounts.hpp"

#include <algorithm>
#include <cctype>
#include <regex>

#include "api_error.hpp"
#include "cloud_script.hpp"
#include "economy.hpp"
#include "password.hpp"
#include "request.hpp"
#include "sqlite_db.hpp"
#include "stored_secret.hpp"
#include "statistics.hpp"

namespace zb::server {

using nlohmann::json;

namespace {

// Comes first in the login handlers, so a request meant for another title is refused before the
// handler looks up or creates a player.
void checkTitle(const json& r, const BackendConfig& c) {
    if (member::text(r, "TitleId", false) != c.titleId) throw errors::invalidTitleId();
}

bool validEmail(const std::string& e) {
    static const std::regex re(R"([^@\s]+@[^@\s]+\.[^@\s]+)");
    return e.size() <= 254 && std::regex_match(e, re);
}

// The lambda takes unsigned char because isalnum is undefined for negative values, which a plain
// char can hold for bytes above 127.
bool validUsername(const std::string& u) {
    return u.size() >= 3 && u.size() <= 20 &&
           std::all_of(u.begin(), u.end(), [](unsigned char c) { return std::isalnum(c); });
}

// Counts bytes, not characters. passwordWork and both password handlers share this test, so a
// password they refuse is not hashed ahead of time.
bool validPassword(const std::string& p) { return p.size() >= 6 && p.size() <= 100; }

// Draws random ids until one is free, then inserts the row. The other tables refer to players(id),
// so this has to happen before a link or session is stored for the player.
std::string newPlayer(Db& db) {
    std::string id;
    do {
        id = randomHex(8);
        // Done before the lookup because the id column compares case-sensitively: the check must
        // see the same text that is inserted.
        std::transform(id.begin(), id.end(), id.begin(), ::toupper);
    } while (db.prepare("SELECT 1 FROM players WHERE id = ?1").bind(1, id).step());
    db.prepare("INSERT INTO players (id, created) VALUES (?1, ?2)").bind(1, id).bind(2, now()).run();
    return id;
}

// An empty string means that nobody holds the identifier. Kind and value form the primary key, so
// there is at most one row to find.
std::string linkedPlayer(Db& db, const std::string& kind, const std::string& value) {
    auto q = db.prepare("SELECT player FROM links WHERE kind = ?1 AND value = ?2");
    q.bind(1, kind).bind(2, value);
    return q.step() ? q.text(0) : std::string();
}

// Replaces an existing row for the same kind and value, which moves the identifier to the new
// player without asking. Callers that must not take it from someone check linkedPlayer first. The
// link time is renewed as well, and accountInfo and unlinkAndroidDeviceId order by it.
void link(Db& db, const std::string& kind, const std::string& value, const std::string& player) {
    db.prepare("INSERT OR REPLACE INTO links (kind, value, player, linked) VALUES (?1, ?2, ?3, ?4)")
        .bind(1, kind).bind(2, value).bind(3, player).bind(4, now()).run();
}

// Builds the account part of a reply. Columns that are null, such as the username of a player who
// signed in by device alone, are left out instead of being sent empty.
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
    // Oldest first, so with several links of one kind the newest overwrites the others: of two
    // devices linked at times 100 and 200, the reply names the one from 200.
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

// The common end of the logins: records the login, opens a session and builds the reply. The
// caller must already have proved who the player is, as nothing is checked here.
json loginResult(CallContext& ctx, const std::string& player, bool created, const json& request) {
    std::int64_t last = 0;
    {
        // Read before the UPDATE below overwrites it, since the reply reports the previous login
        // and not this one. A value of 0 stands for no earlier login.
        auto q = ctx.db.prepare("SELECT last_login FROM players WHERE id = ?1");
        q.bind(1, player);
        if (q.step() && !q.isNull(0)) last = q.integer(0);
    }
    // One clock reading serves the whole login, so the stored expiry and the TokenExpiration sent
    // to the client agree: at 1000 with a lifetime of 3600, both are 4600.
    const std::int64_t t = now();
    ctx.db.prepare("UPDATE players SET last_login = ?2 WHERE id = ?1").bind(1, player).bind(2, t).run();
    std::string ticket = player + "-" + randomHex(24);
    // The table gets storedSecret(ticket) while the client gets the ticket itself. playerOfTicket
    // applies the same function before its lookup, so the two must change together.
    ctx.db.prepare("INSERT INTO sessions (ticket, player, expires) VALUES (?1, ?2, ?3)")
        .bind(1, storedSecret(ticket)).bind(2, player).bind(3, t + ctx.config.ticketLifetime.count()).run();
    // Clears out expired sessions of every player at each login. A session expiring exactly at t
    // stays in the table for now, but playerOfTicket already refuses it because it asks for a
    // later expiry.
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
    if (member::flag(member::object(request, "InfoRequestParameters"), "GetUserAccountInfo"))
        result["InfoResultPayload"]["AccountInfo"] = accountInfo(ctx.db, player);
    return result;
}

// The shared path of the logins by a linked identifier.
json loginByLink(const json& r, CallContext& ctx, const char* idMember, const char* kind) {
    checkTitle(r, ctx.config);
    std::string value = member::text(r, idMember);
    // The limit is in bytes. This also keeps an empty identifier from becoming a link that every
    // later empty request would share.
    if (value.empty() || value.size() > 100) throw errors::invalidParams(std::string(idMember) + " is not valid");
    const bool create = member::flag(r, "CreateAccount");  // read even when not needed: a bad one is refused
    std::string player = linkedPlayer(ctx.db, kind, value);
    bool created = false;
    if (player.empty()) {
        if (!create) throw errors::accountNotFound();
        // The player row comes first because links.player refers to players(id).
        player = newPlayer(ctx.db);
        link(ctx.db, kind, value, player);
        created = true;
    }
    return loginResult(ctx, player, created, r);
}

json loginWithEmail(const json& r, CallContext& ctx) {
    checkTitle(r, ctx.config);
    std::string email = member::text(r, "Email"), password = member::text(r, "Password");
    if (!validEmail(email)) throw errors::invalidEmailAddress();
    if (!validPassword(password))
        throw errors::invalidParams("Password must be 6 to 100 characters", {{"Password", {"6 to 100 characters"}}});
    // Ignores the case of ASCII letters, like the UNIQUE constraint on the column, so at most one
    // player can match.
    auto q = ctx.db.prepare("SELECT id, password_hash FROM players WHERE email = ?1 COLLATE NOCASE");
    q.bind(1, email);
    if (!q.step()) throw errors::accountNotFound();
    const std::string stored = q.text(1);
    // passwordWork may have verified the password earlier, against the hash it read then. Its
    // verdict counts only if the same hash is still stored; if the hash has changed since, or no
    // work was done ahead, the password is verified here.
    const bool matches = !ctx.password.checkedHash.empty() && stored == ctx.password.checkedHash
                             ? ctx.password.matches
                             : verifyPassword(password, stored);
    if (!matches) throw errors::invalidEmailOrPassword();
    // The query still stands on its row, so the id can be read now. An email login does not create
    // accounts, hence the false.
    return loginResult(ctx, q.text(0), false, r);
}

json loginWithFacebook(const json& r, CallContext& ctx) {
    checkTitle(r, ctx.config);
    std::string token = member::text(r, "AccessToken");
    // The token only serves to find a Facebook id, and it is looked up in its storedSecret form.
    // The link is made to that id, so a later token for the same id reaches the same player.
    auto q = ctx.db.prepare("SELECT facebook_id FROM facebook_tokens WHERE token = ?1 AND expires > ?2");
    q.bind(1, storedSecret(token)).bind(2, now());
    if (!q.step()) throw errors::invalidFacebookToken();
    std::string fbId = q.text(0);
    std::string player = linkedPlayer(ctx.db, "facebook", fbId);
    bool created = false;
    if (player.empty()) {
        if (!member::flag(r, "CreateAccount")) throw errors::accountNotFound();
        player = newPlayer(ctx.db);
        link(ctx.db, "facebook", fbId, player);
        created = true;
    }
    return loginResult(ctx, player, created, r);
}

// Gives the signed-in player a username, email and password. Malformed input is refused first,
// then a player who already has a username, then names taken by others, so the caller gets the
// error that fits.
json addUsernamePassword(const json& r, CallContext& ctx) {
    std::string username = member::text(r, "Username"), email = member::text(r, "Email"), password = member::text(r, "Password");
    if (!validUsername(username)) throw errors::invalidUsername();
    if (!validEmail(email)) throw errors::invalidEmailAddress();
    if (!validPassword(password)) throw errors::invalidPassword();
    auto mine = ctx.db.prepare("SELECT username FROM players WHERE id = ?1");
    mine.bind(1, ctx.player);
    if (mine.step() && !mine.isNull(0)) throw errors::accountAlreadyLinked();
    // The UNIQUE columns would stop a duplicate too, but these two lookups let the reply say
    // whether the username or the email is taken.
    if (ctx.db.prepare("SELECT 1 FROM players WHERE username = ?1 COLLATE NOCASE").bind(1, username).step())
        throw errors::usernameNotAvailable();
    if (ctx.db.prepare("SELECT 1 FROM players WHERE email = ?1 COLLATE NOCASE").bind(1, email).step())
        throw errors::emailAddressNotAvailable();
    // Uses the hash from passwordWork when there is one and computes it here otherwise, so the
    // call works without the work done ahead.
    ctx.db.prepare("UPDATE players SET username = ?2, email = ?3, password_hash = ?4 WHERE id = ?1")
        .bind(1, ctx.player).bind(2, username).bind(3, email)
        .bind(4, ctx.password.newHash.empty() ? hashPassword(password) : ctx.password.newHash).run();
    return {{"Username", username}};
}

// Keeps one custom id per player. Two things can be in the way: the id belongs to someone else, or
// the player already has a different one. ForceLink settles both. If P holds "a" and forces "b",
// which Q holds, P's "a" is deleted and the row for "b" passes from Q to P.
json linkCustomId(const json& r, CallContext& ctx) {
    std::string id = member::text(r, "CustomId");
    if (id.empty() || id.size() > 100) throw errors::invalidParams("CustomId is not valid");
    std::string owner = linkedPlayer(ctx.db, "custom", id);
    if (!owner.empty() && owner != ctx.player && !member::flag(r, "ForceLink")) throw errors::linkedIdentifierAlreadyClaimed();
    auto mine = ctx.db.prepare("SELECT value FROM links WHERE kind = 'custom' AND player = ?1");
    mine.bind(1, ctx.player);
    // Linking the id the player already has is not a conflict; it passes through and only renews
    // the link time.
    if (mine.step() && mine.text(0) != id) {
        if (!member::flag(r, "ForceLink")) throw errors::accountAlreadyLinked();
        ctx.db.prepare("DELETE FROM links WHERE kind = 'custom' AND player = ?1").bind(1, ctx.player).run();
    }
    link(ctx.db, "custom", id, ctx.player);
    return json::object();
}

json unlinkAndroidDeviceId(const json& r, CallContext& ctx) {
    std::string device = member::text(r, "AndroidDeviceId", false);
    if (device.empty()) {
        // With no device named, the one linked last is taken. A player with no device linked gets
        // an ordinary empty reply, not an error.
        auto last = ctx.db.prepare(
            "SELECT value FROM links WHERE kind = 'android' AND player = ?1 ORDER BY linked DESC LIMIT 1");
        last.bind(1, ctx.player);
        if (!last.step()) return json::object();
        device = last.text(0);
    }
    // The player is part of the condition, so naming a device that belongs to someone else removes
    // nothing, and the reply is the same.
    ctx.db.prepare("DELETE FROM links WHERE kind = 'android' AND value = ?1 AND player = ?2")
        .bind(1, device).bind(2, ctx.player).run();
    return json::object();
}

json getAccountInfo(const json&, CallContext& ctx) { return {{"AccountInfo", accountInfo(ctx.db, ctx.player)}}; }

// Counts the updateUserData calls that went through, starting at 0; an unknown player also reads
// as 0.
std::int64_t dataVersion(Db& db, const std::string& player) {
    auto q = db.prepare("SELECT data_version FROM players WHERE id = ?1");
    q.bind(1, player);
    return q.step() ? q.integer(0) : 0;
}

json getUserData(const json& r, CallContext& ctx) {
    const std::vector<std::string> keys = member::texts(r, "Keys");
    json data = json::object();
    auto q = ctx.db.prepare("SELECT key, value, updated FROM user_data WHERE player = ?1 ORDER BY key");
    q.bind(1, ctx.player);
    while (q.step()) {
        std::string key = q.text(0);
        // No keys asked for means the whole set. A requested key that is not stored is simply
        // absent from the reply.
        if (!keys.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
        data[key] = {{"Value", q.text(1)}, {"LastUpdated", isoTime(q.integer(2))}, {"Permission", "Private"}};
    }
    return {{"Data", data}, {"DataVersion", dataVersion(ctx.db, ctx.player)}};
}

// Applies Data first and KeysToRemove after it, then raises the version once per call, however
// many keys changed and even if none did.
json updateUserData(const json& r, CallContext& ctx) {
    constexpr std::size_t kMaxKey = 64, kMaxValue = 10000;
    // A missing or null Data is allowed, so a call may consist of KeysToRemove alone.
    if (auto it = r.find("Data"); it != r.end() && !it->is_null()) {
        if (!it->is_object()) throw errors::invalidParams("Data must be an object");
        for (const auto& [key, value] : it->items()) {
            if (key.empty() || key.size() > kMaxKey) throw errors::invalidParams("a key must be 1 to 64 characters");
            // A null value deletes the key, which is why it is handled before the test that values
            // are strings.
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
    // Runs after the writes, so a key that is both set in Data and listed here ends up removed.
    for (const auto& k : member::texts(r, "KeysToRemove"))
        ctx.db.prepare("DELETE FROM user_data WHERE player = ?1 AND key = ?2").bind(1, ctx.player).bind(2, k).run();
    ctx.db.prepare("UPDATE players SET data_version = data_version + 1 WHERE id = ?1").bind(1, ctx.player).run();
    return {{"DataVersion", dataVersion(ctx.db, ctx.player)}};
}

// Takes the name by value because it lowers the case of its own copy. It looks for the words
// anywhere in the name, so a longer word containing one is refused too.
bool profane(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    for (const char* word : {"fuck", "shit", "cunt", "nigger", "bitch", "whore"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

// Characters, not bytes: the request's text is valid UTF-8, which the JSON reader checks.
std::size_t characters(const std::string& s) {
    // Counts the bytes that do not continue a character, since continuation bytes have 10 as their
    // top bits. "é" is C3 A9: C3 counts, A9 & C0 gives 80 and does not, so the result is 1.
    return std::count_if(s.begin(), s.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; });
}

// C0 controls, DEL, and the C1 controls (U+0080-U+009F, written C2 80 to C2 9F).
bool hasControlCharacter(const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F) return true;
        // The lead byte C2 must be checked, because 80 to 9F also occur inside ordinary letters:
        // "É" is C3 89. The lower bound needs no test, as valid UTF-8 has nothing below 80 after
        // C2.
        if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) <= 0x9F) return true;
    }
    return false;
}

json updateDisplayName(const json& r, CallContext& ctx) {
    std::string name = member::text(r, "DisplayName");
    if (hasControlCharacter(name))
        throw errors::invalidParams("DisplayName must not hold control characters",
                                    {{"DisplayName", {"no control characters"}}});
    // Measured in characters, so 25 two-byte letters are accepted although they take 50 bytes.
    if (characters(name) < 3 || characters(name) > 25)
        throw errors::invalidParams("DisplayName must be 3 to 25 characters", {{"DisplayName", {"3 to 25 characters"}}});
    if (profane(name)) throw errors::profaneDisplayName();
    // Leaves out the caller's own row, so players can repeat their name or change only its case.
    // Unlike username and email, display_name has no UNIQUE constraint, so this query is what
    // keeps names distinct.
    auto q = ctx.db.prepare("SELECT 1 FROM players WHERE display_name = ?1 COLLATE NOCASE AND id <> ?2");
    q.bind(1, name).bind(2, ctx.player);
    if (q.step()) throw errors::nameNotAvailable();
    ctx.db.prepare("UPDATE players SET display_name = ?2 WHERE id = ?1").bind(1, ctx.player).bind(2, name).run();
    return {{"DisplayName", name}};
}

// Any player's public profile; the caller's when no id is given.
json getPlayerProfile(const json& r, CallContext& ctx) {
    std::string player = member::text(r, "PlayFabId", false);
    if (player.empty()) player = ctx.player;
    const json constraints = member::object(r, "ProfileConstraints");
    // The name is shown by default only when no constraints are given. Once there are some, it
    // must be asked for like the other fields: ShowCreated alone returns the creation time without
    // the name.
    const bool showName = constraints.empty() || member::flag(constraints, "ShowDisplayName");
    auto q = ctx.db.prepare("SELECT created, last_login, display_name FROM players WHERE id = ?1");
    q.bind(1, player);
    if (!q.step()) throw errors::accountNotFound();
    json profile = {{"PlayerId", player}, {"TitleId", ctx.config.titleId}};
    if (showName && !q.isNull(2)) profile["DisplayName"] = q.text(2);
    if (member::flag(constraints, "ShowCreated")) profile["Created"] = isoTime(q.integer(0));
    if (member::flag(constraints, "ShowLastLogin") && !q.isNull(1)) profile["LastLogin"] = isoTime(q.integer(1));
    if (member::flag(constraints, "ShowStatistics")) profile["Statistics"] = profileStatistics(ctx, player);
    return {{"PlayerProfile", profile}};
}

json getTitleData(const json& r, CallContext& ctx) {
    const std::vector<std::string> keys = member::texts(r, "Keys");
    json data = json::object();
    // Title data comes from the configuration, not the database, so it is the same for every
    // player. Unknown keys are skipped without an error.
    for (const auto& [key, value] : ctx.config.titleData)
        if (keys.empty() || std::find(keys.begin(), keys.end(), key) != keys.end()) data[key] = value;
    return {{"Data", data}};
}

// A /Server call: the title's secret key proves the caller (or the call comes from the title's
// own code in this backend), and a call about one player names them in PlayFabId.
CallHandler forTitle(CallHandler handler, bool aboutPlayer) {
    // Wraps a handler so that the same code can serve both Client and Server calls. The returned
    // function owns its copy of the handler, since the table outlives the arguments given here.
    return [handler = std::move(handler), aboutPlayer](const json& r, CallContext& ctx) {
        // Already set when the call comes through titleCall, which has no key to show.
        if (!ctx.server) {
            // With no key configured, outside calls are refused outright; otherwise an empty
            // header would equal the empty setting.
            if (ctx.config.secretKey.empty() || !constantTimeEqual(ctx.secretKey, ctx.config.secretKey))
                throw errors::notAuthenticated();
            ctx.server = true;
        }
        if (!aboutPlayer) return handler(r, ctx);
        // Handlers act on ctx.player, so setting it here is what points them at the named player.
        // The existence check has to come before the handler, which may write rows that refer to
        // that player.
        ctx.player = member::text(r, "PlayFabId");
        if (!playerExists(ctx.db, ctx.player)) throw errors::accountNotFound();
        json data = handler(r, ctx);
        // Adds the player's id only if the handler has not put one in its result itself.
        if (data.is_object() && !data.contains("PlayFabId")) data["PlayFabId"] = ctx.player;
        return data;
    };
}

}  // namespace

// Does the costly hashing before the call's handler runs and hands over the result in
// ctx.password. It does not refuse anything: when the input is unfit it returns empty work, and
// the handler reports the error.
PasswordWork passwordWork(const std::string& call, const json& request, const LockedRead& read) {
    PasswordWork work;
    // A missing member or one of another type reads as empty instead of throwing, and so does a
    // request that is not an object, where find returns end().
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
        // Only the query runs inside read; the slow verification follows once it has returned. The
        // hash is kept along with the verdict so that loginWithEmail can tell whether it is still
        // the stored one. An unknown email leaves it empty.
        read([&](Db& db) {
            auto q = db.prepare("SELECT password_hash FROM players WHERE email = ?1 COLLATE NOCASE");
            q.bind(1, email);
            if (q.step() && !q.isNull(0)) work.checkedHash = q.text(0);
        });
        if (!work.checkedHash.empty()) work.matches = verifyPassword(password, work.checkedHash);
    }
    return work;
}

bool playerExists(Db& db, const std::string& player) {
    return db.prepare("SELECT 1 FROM players WHERE id = ?1").bind(1, player).step();
}

// Lets the backend's own code make a Server call by its short name, without the secret key.
json titleCall(CallContext& ctx, const std::string& call, const json& request) {
    auto it = calls().find("Server/" + call);
    if (it == calls().end()) throw errors::notFound("/Server/" + call);
    // Works on a copy, because forTitle changes ctx.player and the server flag must not stay set
    // for the rest of the player's own call.
    CallContext title = ctx;
    title.server = true;
    return it->second.handler(request, title);
}

void createSchema(Db& db) {
    // Can be run on a database that already has the tables, but IF NOT EXISTS leaves those as they
    // are: a column added here does not reach an existing file. The UNIQUE columns still allow
    // many players without a username or email, since SQLite treats nulls as distinct. The INSERT
    // OR REPLACE statements for links and user_data depend on the two-column primary keys. The
    // statistics index orders equal values by the earlier update.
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

// Gives an empty string for a missing, unknown or expired ticket alike, so callers have one case
// to test for.
std::string playerOfTicket(Db& db, const std::string& ticket) {
    if (ticket.empty()) return {};
    auto q = db.prepare("SELECT player FROM sessions WHERE ticket = ?1 AND expires > ?2");
    q.bind(1, storedSecret(ticket)).bind(2, now());
    return q.step() ? q.text(0) : std::string();
}

// Names are written without a leading slash. passwordWork and titleCall spell some of them out or
// build them, so a renamed entry must be changed there too. A new Server entry has to go through
// forTitle, where the key is compared; its second argument is false for calls that concern no
// single player, such as the catalog.
const std::map<std::string, CallInfo>& calls() {
    using A = CallInfo::Auth;
    // Built on the first call and constant afterwards, so references and iterators into it stay
    // valid.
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
        {"Client/GetCatalogItems", {getCatalogItems, A::Session}},
        {"Client/GetTitleData", {getTitleData, A::Session}},
        {"Client/GetPlayerProfile", {getPlayerProfile, A::Session}},
        {"Client/ExecuteCloudScript", {executeCloudScript, A::Session}},
        {"Server/GrantItemsToUser", {forTitle(grantItemsToUser, true), A::SecretKey}},
        {"Server/AddUserVirtualCurrency", {forTitle(addUserVirtualCurrency, true), A::SecretKey}},
        {"Server/SubtractUserVirtualCurrency", {forTitle(subtractUserVirtualCurrency, true), A::SecretKey}},
        {"Server/GetUserInventory", {forTitle(getUserInventory, true), A::SecretKey}},
        {"Server/GetUserData", {forTitle(getUserData, true), A::SecretKey}},
        {"Server/GetCatalogItems", {forTitle(getCatalogItems, false), A::SecretKey}},
        {"Server/UpdatePlayerStatistics", {forTitle(updatePlayerStatistics, true), A::SecretKey}},
        {"Server/GetPlayerStatistics", {forTitle(getPlayerStatistics, true), A::SecretKey}},
        {"Server/GetLeaderboard", {forTitle(getLeaderboard, false), A::SecretKey}},
        // An older game build's grant without a key: by the rules of the title's grant function.
        {"Relay/GrantItemsToUser", {relayGrantItemsToUser, A::Session}},
    };
    return table;
}

}  // namespace zb::server
