/*
 * Plays the part of Facebook's device login over HTTP. askForCode issues a secret device code and
 * a short user code, approve ties a person to the user code, pollStatus trades the approved device
 * code for a token, and me tells whose token it is. All of them meet in the database, where device
 * codes, tokens and person keys are kept in the form storedSecret gives, so the plain values
 * appear just in replies. Handlers that touch the database share one mutex, and the approval
 * routes exist only when testCalls is set.
 */
#include "facebook_graph.hpp"

#include <httplib.h>

#include <cstdint>

#include "password.hpp"
#include "sqlite_db.hpp"
#include "stored_secret.hpp"

namespace zb::server {

using nlohmann::json;

namespace {

// Wall-clock time, because expiry times are stored in the database and must still make sense after
// a restart. Codes expire in milliseconds, tokens in seconds.
std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct GraphReply {
    int status = 200;
    json body;
};

GraphReply graphError(int code, const std::string& message, int subcode = 0,
                      const std::string& type = "OAuthException") {
    json e = {{"message", message}, {"type", type}, {"code", code}, {"fbtrace_id", randomHex(8)}};
    // A subcode of 0 means none and is left out of the reply.
    if (subcode) e["error_subcode"] = subcode;
    return {400, {{"error", e}}};
}

GraphReply badAppToken() { return graphError(190, "Invalid OAuth access token - Cannot parse access token"); }

// Parameters come in the query, a form body or a JSON object body, as Facebook takes them.
std::string param(const httplib::Request& req, const json& body, const char* name) {
    // A query or form value wins over the JSON body. A JSON value that is not a string counts as
    // missing, and a missing parameter comes back empty.
    if (req.has_param(name)) return req.get_param_value(name);
    if (body.is_object()) {
        auto it = body.find(name);
        if (it != body.end() && it->is_string()) return it->get<std::string>();
    }
    return {};
}

bool appTokenOk(const FacebookGraphConfig& c, const std::string& token) {
    // With both settings empty a bare "|" would match, so an app that is not configured accepts no
    // token.
    if (c.appId.empty() || c.clientToken.empty()) return false;
    return constantTimeEqual(token, c.appId + "|" + c.clientToken);
}

// Short, unambiguous, easy to type from a screen.
std::string newUserCode() {
    // 32 characters, without I, O, 0 and 1, which are easily mistaken for one another.
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    const std::string hex = randomHex(8);
    std::string code;
    // Each character takes two hex digits, 0 to 255. As 256 is a multiple of 32, every letter is
    // equally likely: "2b" is 43, 43 % 32 is 11, which gives M.
    for (std::size_t i = 0; i < 8; ++i) code += alphabet[std::stoi(hex.substr(i * 2, 2), nullptr, 16) % 32];
    return code;
}

std::string normalisedUserCode(std::string code) {
    std::string out;
    // People may type the code in small letters or with separators: "abcd-2345" becomes
    // "ABCD2345", the form newUserCode makes. The casts matter because isalnum and toupper are
    // undefined for negative char values.
    for (char ch : code)
        if (std::isalnum(static_cast<unsigned char>(ch))) out += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return out;
}

GraphReply askForCode(Db& db, const FacebookGraphConfig& c, const std::string& appToken, const std::string& scope,
                      const std::string& verificationUri) {
    if (!appTokenOk(c, appToken)) return badAppToken();
    const std::string code = randomHex(32);
    std::string userCode = newUserCode();
    // Draws again while the user code is taken, up to five times; after that the UNIQUE column is
    // what keeps two rows from sharing a code.
    for (int i = 0; i < 5; ++i) {
        auto q = db.prepare("SELECT 1 FROM facebook_pending_codes WHERE user_code = ?1");
        q.bind(1, userCode);
        if (!q.step()) break;
        userCode = newUserCode();
    }
    // Clears codes that ran out without being polled again, as pollStatus deletes just the one it
    // is asked about.
    db.prepare("DELETE FROM facebook_pending_codes WHERE expires < ?1").bind(1, nowMs()).run();
    // last_poll 0 means not polled yet, and the person column stays null until someone approves.
    // The plain device code leaves in the reply below, so a poll must put it through storedSecret
    // again to find the row.
    db.prepare("INSERT INTO facebook_pending_codes (code, user_code, scope, expires, last_poll) "
               "VALUES (?1, ?2, ?3, ?4, 0)")
        .bind(1, storedSecret(code))
        .bind(2, userCode)
        .bind(3, scope)
        .bind(4, nowMs() + static_cast<std::int64_t>(c.codeLifetimeSeconds * 1000))
        .run();
    return {200,
            {{"code", code},
             {"user_code", userCode},
             {"verification_uri", verificationUri},
             {"expires_in", c.codeLifetimeSeconds},
             {"interval", c.pollIntervalSeconds}}};
}

GraphReply pollStatus(Db& db, const FacebookGraphConfig& c, const std::string& appToken, const std::string& code) {
    if (!appTokenOk(c, appToken)) return badAppToken();
    const std::string key = storedSecret(code);
    auto q = db.prepare("SELECT expires, last_poll, person, name FROM facebook_pending_codes WHERE code = ?1");
    q.bind(1, key);
    if (!q.step()) return graphError(100, "Invalid code", 0, "GraphMethodException");
    // The columns are copied out first, since the row is updated or deleted further down.
    const std::int64_t t = nowMs(), expires = q.integer(0), lastPoll = q.integer(1);
    // A person on the row is the mark of approval; there is no separate flag.
    const bool approved = !q.isNull(2);
    const std::string person = approved ? q.text(2) : std::string(), name = approved ? q.text(3) : std::string();
    if (t >= expires) {
        // The first poll after expiry hears that the code expired; with the row gone, later ones
        // get "Invalid code".
        db.prepare("DELETE FROM facebook_pending_codes WHERE code = ?1").bind(1, key).run();
        return graphError(31, "This request requires the user to take a pending action", facebook_subcode::kExpired);
    }
    // Stored before the gap is checked, so a poll that comes too early also starts the wait
    // afresh.
    db.prepare("UPDATE facebook_pending_codes SET last_poll = ?2 WHERE code = ?1").bind(1, key).bind(2, t).run();
    // Without a configured gap, 80% of the announced interval is enough, so a poll that arrives a
    // little early still passes: an interval of 5 seconds allows one every 4.
    const double gap = c.minPollGapSeconds > 0 ? c.minPollGapSeconds : c.pollIntervalSeconds * 0.8;
    // The first poll has no earlier one to be measured against. This test stands before the
    // approval test, so even an approved code gives no token to a poll that comes too soon.
    if (lastPoll && t - lastPoll < static_cast<std::int64_t>(gap * 1000))
        return graphError(31, "User request limit reached", facebook_subcode::kSlowDown);
    if (!approved)
        return graphError(31, "This request requires the user to take a pending action", facebook_subcode::kPending);
    // A code gives its token once; the token is made here so that it is never kept in clear.
    db.prepare("DELETE FROM facebook_pending_codes WHERE code = ?1").bind(1, key).run();
    const std::string token = "EAA" + randomHex(32);
    // The expiry is in seconds, the unit me() compares with, hence t / 1000.
    db.prepare("INSERT INTO facebook_tokens (token, facebook_id, name, expires) VALUES (?1, ?2, ?3, ?4)")
        .bind(1, storedSecret(token))
        .bind(2, person)
        .bind(3, name)
        .bind(4, t / 1000 + c.tokenLifetime.count())
        .run();
    return {200, {{"access_token", token}, {"expires_in", c.tokenLifetime.count()}}};
}

GraphReply me(Db& db, const std::string& token) {
    auto q = db.prepare("SELECT facebook_id, name FROM facebook_tokens WHERE token = ?1 AND expires > ?2");
    q.bind(1, storedSecret(token)).bind(2, nowMs() / 1000);
    // Unknown, expired and revoked tokens all get this same answer, and an empty token gets it
    // without a lookup.
    if (token.empty() || !q.step())
        return graphError(190, "Error validating access token: the session has been invalidated", 460);
    return {200, {{"name", q.text(1)}, {"id", q.text(0)}}};
}

// Who approves a code. A person is a random id issued at a first approval together with a key;
// whoever shows that key again approves as the same person. A typed name is only what /me
// answers, never who someone is.
struct Approver {
    std::string id;
    std::string key;  // new only when the person was issued by this approval
};

Approver approverOf(Db& db, const std::string& key) {
    // A key that matches nobody is no error: it falls through and a new person is issued, just as
    // with no key.
    if (!key.empty()) {
        auto q = db.prepare("SELECT id FROM facebook_persons WHERE key = ?1");
        q.bind(1, storedSecret(key));
        if (q.step()) return {q.text(0), {}};
    }
    std::string id;
    do {
        // The base makes the id a 16-digit number starting with 1. The loop draws again while a
        // person already has that id.
        id = std::to_string(1000000000000000ULL + std::stoull(randomHex(6), nullptr, 16));
    } while (db.prepare("SELECT 1 FROM facebook_persons WHERE id = ?1").bind(1, id).step());
    Approver fresh{id, randomHex(32)};
    // The table gets the storedSecret form; the plain key leaves once, in the returned Approver,
    // and cannot be shown again.
    db.prepare("INSERT INTO facebook_persons (id, key) VALUES (?1, ?2)").bind(1, id).bind(2, storedSecret(fresh.key)).run();
    return fresh;
}

struct Approval {
    std::string error;  // empty on success
    std::string id;     // the person's Facebook id
    std::string key;    // the person's key when this approval issued the person
};

Approval approve(Db& db, const std::string& userCode, const std::string& name, const std::string& personKey) {
    if (name.empty() || name.size() > 100) return {"Give a name of 1 to 100 characters.", {}, {}};
    // "person IS NULL" lets a code be approved once, so a second person cannot take over a login
    // that the first has approved. Unknown, expired and already approved codes share one message.
    auto q = db.prepare(
        "SELECT code FROM facebook_pending_codes WHERE user_code = ?1 AND expires > ?2 AND person IS NULL");
    q.bind(1, normalisedUserCode(userCode)).bind(2, nowMs());
    if (!q.step()) return {"That code is unknown or has expired.", {}, {}};
    // This is the stored form of the device code, so it goes into the UPDATE as it is, without
    // another storedSecret.
    const std::string code = q.text(0);
    // Comes after the code check, so that a mistyped code does not issue a person.
    const Approver who = approverOf(db, personKey);
    db.prepare("UPDATE facebook_pending_codes SET person = ?2, name = ?3 WHERE code = ?1")
        .bind(1, code)
        .bind(2, who.id)
        .bind(3, name)
        .run();
    return {{}, who.id, who.key};
}

constexpr const char* kPersonCookie = "zolbar_facebook_person";

std::string cookie(const httplib::Request& req, const std::string& name) {
    const std::string all = req.get_header_value("Cookie");
    // Walks the header part by part: in "a=1; zolbar_facebook_person=k" the second part loses its
    // leading space, matches and returns "k".
    for (std::size_t at = 0; at < all.size();) {
        std::size_t end = all.find(';', at);
        if (end == std::string::npos) end = all.size();
        std::string part = all.substr(at, end - at);
        part.erase(0, part.find_first_not_of(' '));
        // The "=" belongs to the match, so a cookie whose name merely begins with this one is not
        // taken for it.
        if (part.rfind(name + "=", 0) == 0) return part.substr(name.size() + 1);
        at = end + 1;
    }
    return {};
}

const char* kPage = R"(<!doctype html><html><head><meta charset="utf-8"><title>Log in with Facebook</title>
<style>body{font-family:sans-serif;background:#1877F2;color:#fff;text-align:center;padding-top:60px}
input,button{font-size:24px;margin:8px;padding:8px}</style></head><body>
<h1>Log in with Facebook</h1><p>%s</p>
<form method="post" action="/device"><div><input name="user_code" placeholder="Code" autocomplete="off"></div>
<div><input name="name" placeholder="Your name"></div><button type="submit">Continue</button></form></body></html>)";

std::string page(const std::string& message) {
    std::string html = kPage;
    // The message goes in as raw HTML, so callers must pass fixed text, as both /device handlers
    // do, and not what a user typed. kPage must keep its "%s", or replace throws.
    html.replace(html.find("%s"), 2, message);
    return html;
}

}  // namespace

FacebookGraphConfig FacebookGraphConfig::fromJson(const json& j) {
    FacebookGraphConfig c;
    if (!j.is_object()) throw std::runtime_error("\"facebook\" must be one JSON object");
    // Each key that is absent keeps the default of the struct; a value of the wrong type makes
    // value() throw.
    c.appId = j.value("appId", c.appId);
    c.clientToken = j.value("clientToken", c.clientToken);
    c.pollIntervalSeconds = j.value("pollIntervalSeconds", c.pollIntervalSeconds);
    c.codeLifetimeSeconds = j.value("codeLifetimeSeconds", c.codeLifetimeSeconds);
    c.minPollGapSeconds = j.value("minPollGapSeconds", c.minPollGapSeconds);
    c.tokenLifetime = std::chrono::seconds(j.value("tokenLifetimeSeconds", c.tokenLifetime.count()));
    c.testCalls = j.value("testCalls", c.testCalls);
    return c;
}

// Can run at every start: pending codes and persons already stored are kept.
void createFacebookSchema(Db& db) {
    // The tables of earlier backends kept device codes and tokens in clear and took a typed name
    // for a person: their codes live minutes, and their name-to-id table was the way in.
    db.exec(R"(
        DROP TABLE IF EXISTS facebook_device_codes;
        DROP TABLE IF EXISTS facebook_people;
        CREATE TABLE IF NOT EXISTS facebook_pending_codes (code TEXT PRIMARY KEY, user_code TEXT NOT NULL UNIQUE,
            scope TEXT NOT NULL, expires INTEGER NOT NULL, last_poll INTEGER NOT NULL, person TEXT, name TEXT);
        CREATE TABLE IF NOT EXISTS facebook_persons (id TEXT PRIMARY KEY, key TEXT NOT NULL UNIQUE);
    )");
}

// The handlers keep references to db and mutex and a pointer to config, so all three must outlive
// the server.
void mountFacebookGraph(httplib::Server& server, Db& db, std::mutex& mutex, const FacebookGraphConfig& config) {
    // Every handler runs one transaction under the backend's lock and answers JSON.
    auto handle = [&db, &mutex](auto fn) {
        return [&db, &mutex, fn](const httplib::Request& req, httplib::Response& res) {
            // Parsed without exceptions: a form body or broken JSON gives a value that is not an
            // object, which param() passes over.
            const json body = json::parse(req.body, nullptr, false);
            GraphReply r;
            try {
                // Locked before the transaction opens, and so released after it has ended: no
                // other handler gets in between.
                std::lock_guard lock(mutex);
                Transaction tx(db);
                r = fn(req, body);
                // Error replies are returned, not thrown, so they commit as well. pollStatus
                // relies on this to keep last_poll and the removal of expired codes.
                tx.commit();
            } catch (const std::exception&) {
                // The caller gets a general message; the exception's own text is not passed on.
                r = graphError(2, "An unexpected error has occurred. Please retry your request later.", 0,
                               "OAuthException");
                r.status = 500;
            }
            res.status = r.status;
            res.set_content(r.body.dump(), "application/json");
        };
    };
    const FacebookGraphConfig* c = &config;
    server.Post("/v2.6/device/login", handle([c, &db](const httplib::Request& req, const json& body) {
                    // Uses the port the request came in on, so the address is right whichever port
                    // the server was given.
                    const std::string uri = "http://127.0.0.1:" + std::to_string(req.local_port) + "/device";
                    return askForCode(db, *c, param(req, body, "access_token"), param(req, body, "scope"), uri);
                }));
    server.Post("/v2.6/device/login_status", handle([c, &db](const httplib::Request& req, const json& body) {
                    return pollStatus(db, *c, param(req, body, "access_token"), param(req, body, "code"));
                }));
    server.Get("/v2.3/me", handle([&db](const httplib::Request& req, const json& body) {
                   return me(db, param(req, body, "access_token"));
               }));

    // Approving a code stands in for a person signing in on Facebook's own page: something only
    // a backend started for tests may offer.
    if (!config.testCalls) return;
    // The page behind verification_uri: the person types the code and a name; a cookie keeps
    // them the same person at the next approval from the same browser.
    server.Get("/device", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(page("Enter the code shown in the game."), "text/html; charset=utf-8");
    });
    // Does its own locking and committing instead of using handle, because it answers a browser
    // with HTML, not JSON.
    server.Post("/device", [&db, &mutex](const httplib::Request& req, httplib::Response& res) {
        Approval a;
        try {
            std::lock_guard lock(mutex);
            Transaction tx(db);
            a = approve(db, req.get_param_value("user_code"), req.get_param_value("name"), cookie(req, kPersonCookie));
            tx.commit();
        } catch (const std::exception&) {
            a.error = "Something went wrong; try again.";
        }
        // The key is set just when this approval issued the person; a browser that sent a known
        // key keeps the cookie it has. The cookie has no lifetime, so it ends with the browser
        // session, and its path limits it to /device.
        if (!a.key.empty())
            res.set_header("Set-Cookie", std::string(kPersonCookie) + "=" + a.key +
                                             "; Path=/device; HttpOnly; SameSite=Strict");
        res.status = a.error.empty() ? 200 : 400;
        res.set_content(page(a.error.empty() ? "Done: go back to the game." : a.error), "text/html; charset=utf-8");
    });
    // The same for a test's own client: "person" is the key a first approval answered.
    server.Post("/test/facebook/approve", handle([&db](const httplib::Request& req, const json& body) {
                    const Approval a =
                        approve(db, param(req, body, "user_code"), param(req, body, "name"), param(req, body, "person"));
                    if (!a.error.empty()) return GraphReply{400, {{"error", {{"message", a.error}}}}};
                    json reply = {{"success", true}, {"id", a.id}};
                    // Given at a first approval only. A client that wants to be the same person
                    // next time must keep it and send it as "person".
                    if (!a.key.empty()) reply["person"] = a.key;
                    return GraphReply{200, reply};
                }));
    server.Post("/test/facebook/revoke", handle([&db](const httplib::Request& req, const json& body) {
                    db.prepare("DELETE FROM facebook_tokens WHERE token = ?1")
                        .bind(1, storedSecret(param(req, body, "access_token")))
                        .run();
                    // An unknown or already revoked token still answers 200, with success false.
                    return GraphReply{200, {{"success", db.changes() > 0}}};
                }));
}

}  // namespace zb::server
