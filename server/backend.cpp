/*
 * Turns an HTTP request on loopback into a JSON reply backed by one SQLite database. The call
 * route plays out any configured fault, then hands the request to `call`, which resolves the name
 * and applies the limits before `answer` authenticates it and runs the handler in a transaction.
 * `mutex_` is held for database work, while `stateMutex_` covers the faults and the call counts,
 * so reading those never waits for a query. Routes are mounted before the listener starts, and the
 * listener is stopped before they are freed, because the route handlers use this object's members.
 */
#include "backend.hpp"

#include <httplib.h>

#include <algorithm>

#include "accounts.hpp"
#include "api_error.hpp"
#include "cross_origin.hpp"
#include "game_server.hpp"
#include "http_front.hpp"
#include "sqlite_db.hpp"
#include "stored_secret.hpp"

namespace zb::server {

using nlohmann::json;

// Each lookup passes the field's current value as its fallback, so an absent key keeps the
// struct's default. A present key of the wrong type, null included, makes the JSON library throw
// instead of falling back.
BackendConfig BackendConfig::fromJson(const json& j) {
    BackendConfig c;
    if (!j.is_object()) throw std::runtime_error("the settings must be one JSON object");
    c.titleId = j.value("titleId", c.titleId);
    c.secretKey = j.value("secretKey", c.secretKey);
    c.catalogVersion = j.value("catalogVersion", c.catalogVersion);
    // Null and absent mean different things: {"Hat": 5, "Cap": null} prices Hat at 5 and lists Cap
    // without a price, while an id left out isn't in the catalogue at all. A price written as 5.0
    // is refused, since the library counts it as a float.
    if (auto it = j.find("catalog"); it != j.end()) {
        if (!it->is_object()) throw std::runtime_error("\"catalog\" must map item ids to prices");
        for (const auto& [id, price] : it->items()) {
            if (price.is_null()) c.catalog[id] = std::nullopt;
            else if (price.is_number_integer()) c.catalog[id] = price.get<int>();
            else throw std::runtime_error("the price of " + id + " must be an integer or null");
        }
    }
    if (auto it = j.find("currencies"); it != j.end()) c.currencies = it->get<std::vector<std::string>>();
    if (auto it = j.find("clientStatistics"); it != j.end()) {
        // The settings replace the built-in statistics instead of adding to them. {"best_time":
        // {"max": 500}} leaves one entry with the range 0 to 500, and TotalPoints is gone; an
        // empty object leaves none.
        c.clientStatistics.clear();
        for (const auto& [name, bound] : it->items())
            c.clientStatistics[name] = {bound.value("min", StatisticBound{}.min), bound.value("max", StatisticBound{}.max)};
    }
    if (auto it = j.find("titleData"); it != j.end()) c.titleData = it->get<std::map<std::string, std::string>>();
    c.clientAddsCurrency = j.value("clientAddsCurrency", c.clientAddsCurrency);
    c.clientUpdatesStatistics = j.value("clientUpdatesStatistics", c.clientUpdatesStatistics);
    c.requestsPerWindow = j.value("requestsPerWindow", c.requestsPerWindow);
    // The fallback is the integer count of the duration, so the setting is read as whole seconds
    // and a fraction is cut off: 1.5 becomes 1.
    c.rateWindow = std::chrono::seconds(j.value("rateWindowSeconds", c.rateWindow.count()));
    c.signInFailuresPerAddress = j.value("signInFailuresPerAddress", c.signInFailuresPerAddress);
    c.signInFailuresPerAccount = j.value("signInFailuresPerAccount", c.signInFailuresPerAccount);
    c.signInFailureWindow =
        std::chrono::seconds(j.value("signInFailureWindowSeconds", c.signInFailureWindow.count()));
    c.connectionsPerAddress = j.value("connectionsPerAddress", c.connectionsPerAddress);
    c.requestDeadline = std::chrono::milliseconds(j.value("requestDeadlineMs", c.requestDeadline.count()));
    c.maxBodyBytes = j.value("maxBodyBytes", c.maxBodyBytes);
    c.ticketLifetime = std::chrono::seconds(j.value("ticketLifetimeSeconds", c.ticketLifetime.count()));
    c.gameServerSigningKey = j.value("gameServerSigningKey", c.gameServerSigningKey);
    c.gameServerImageSecret = j.value("gameServerImageSecret", c.gameServerImageSecret);
    // Kept as raw JSON without checking its members; when absent it stays null, which means no
    // message.
    if (auto it = j.find("updateMessage"); it != j.end()) c.updateMessage = *it;
    if (auto it = j.find("facebook"); it != j.end()) c.facebook = FacebookGraphConfig::fromJson(*it);
    c.allowedOrigins = j.value("allowedOrigins", c.allowedOrigins);
    return c;
}

namespace {
// Keys each rate table holds at most: far more addresses or accounts than act in one window.
constexpr std::size_t kLimiterKeys = 100000;
}  // namespace

// Members are initialised in the order the header declares them, so `config_` has to stay first:
// the limiters read it, and the `config` parameter is already moved from by then. The limiters
// share the configured clock, which lets a test step all the windows at once.
Backend::Backend(BackendConfig config, const std::string& dbPath)
    : config_(std::move(config)),
      db_(std::make_unique<Db>(dbPath)),
      callsByAddress_(config_.requestsPerWindow, config_.rateWindow, kLimiterKeys, config_.clock),
      signInFailuresByAddress_(config_.signInFailuresPerAddress, config_.signInFailureWindow, kLimiterKeys,
                               config_.clock),
      signInFailuresByAccount_(config_.signInFailuresPerAccount, config_.signInFailureWindow, kLimiterKeys,
                               config_.clock) {
    // Both schemas are set up before `digestSecretsKeptInClear` goes over the same database, and
    // all three finish before `start` can let a request in, which is why no lock is taken.
    createSchema(*db_);
    createFacebookSchema(*db_);
    digestSecretsKeptInClear(*db_);
}

// Stopping first keeps request threads from reaching `db_` and the limiters while they are
// destroyed. The destructor is defined here because the header only forward-declares the types its
// unique_ptrs delete.
Backend::~Backend() { stop(); }

// The HTTP handlers copy the faults once at the start of a request, so a change applies from the
// next request and never halfway through one.
void Backend::setFaults(const Faults& faults) {
    std::lock_guard lock(stateMutex_);
    config_.faults = faults;
}

Faults Backend::faults() const {
    std::lock_guard lock(stateMutex_);
    return config_.faults;
}

namespace {

// A `retryAfter` of 0 means that no Retry-After header is sent.
ApiReply failure(const ApiError& e, int retryAfter = 0) { return {e.http, errorBody(e), retryAfter}; }

// The wait goes out twice: in the reply struct, from which the route makes the header, and in the
// body for clients that read only the JSON.
ApiReply throttled(int retryAfter) {
    ApiReply r = failure(errors::rateLimited(), retryAfter);
    r.body["retryAfterSeconds"] = retryAfter;
    return r;
}

// The account a password sign-in names, as the database matches it; empty for other calls.
std::string passwordAccount(const std::string& call, const json& request) {
    // An empty result makes `call` skip the per-account limit, so a missing or non-string Email
    // counts against the address alone. Lower-casing gives spellings that differ only in case one
    // shared counter.
    if (call != "Client/LoginWithEmailAddress") return {};
    auto it = request.find("Email");
    if (it == request.end() || !it->is_string()) return {};
    std::string email = it->get<std::string>();
    std::transform(email.begin(), email.end(), email.begin(), [](unsigned char c) { return std::tolower(c); });
    return email;
}

// A sign-in that guessed wrong: a password, an account or a token that is not one.
bool failedSignIn(const ApiReply& r) {
    // A body without an errorCode reads as 0 and so isn't a failed sign-in. Other errors, such as
    // a malformed request, don't use up the sign-in allowance either.
    const int code = r.body.value("errorCode", 0);
    return code == 1001 || code == 1013 || code == 1142;
}

}  // namespace

ApiReply Backend::call(const std::string& path, const std::string& contentType,
                       const std::map<std::string, std::string>& headers, const std::string& body,
                       const std::string& clientAddress) {
    // "/Client/LoginWithCustomID" becomes "Client/LoginWithCustomID", the form of the keys in
    // `calls()`; a path without the leading slash is used as it stands.
    std::string name = path.size() > 1 && path[0] == '/' ? path.substr(1) : path;
    auto it = calls().find(name);
    if (it == calls().end()) return failure(errors::notFound(path));
    {
        // Counting comes after the name lookup, so the map holds known call names only and made-up
        // paths can't make it grow. Calls refused further down are counted too.
        std::lock_guard lock(stateMutex_);
        ++callCounts_[name];
    }
    // This is a prefix test, so "application/json; charset=utf-8" passes as well.
    if (contentType.rfind("application/json", 0) != 0) return failure(errors::invalidContentType());
    // Counted by where the call comes from: any header is the caller's to make up.
    if (int wait = callsByAddress_.hit(clientAddress)) return throttled(wait);
    // With exceptions turned off, broken JSON parses to a discarded value, which isn't an object.
    // The one check below therefore covers an empty body, broken text, and valid JSON that is an
    // array or a bare value.
    json request = json::parse(body, nullptr, false);
    if (!request.is_object()) return failure(errors::invalidParams("the body must be one JSON object"));

    // Calls that need neither a session nor a key are the ones treated as sign-ins.
    const bool signIn = it->second.auth == CallInfo::Auth::None;
    const std::string account = passwordAccount(name, request);
    if (signIn) {
        // Checked before any password work, and the longer wait wins: 40 seconds for the address
        // and 300 for the account give 300. While a limit holds, even the right password is
        // refused.
        const int wait = std::max(signInFailuresByAddress_.wait(clientAddress),
                                  account.empty() ? 0 : signInFailuresByAccount_.wait(account));
        if (wait) return throttled(wait);
    }
    auto header = [&](const char* h) {
        auto found = headers.find(h);
        return found == headers.end() ? std::string() : found->second;
    };
    ApiReply reply = answer(name, request, header("X-Authorization"), headers);
    // Only failures are recorded, so successful sign-ins cost nothing here. A reply with 1001
    // counts against the address alone; one with 1142 counts against the address and the named
    // account.
    if (signIn && failedSignIn(reply)) {
        signInFailuresByAddress_.hit(clientAddress);
        if (!account.empty() && reply.body.value("errorCode", 0) == 1142) signInFailuresByAccount_.hit(account);
    }
    return reply;
}

ApiReply Backend::answer(const std::string& name, const json& request, const std::string& ticket,
                         const std::map<std::string, std::string>& headers) {
    // `at` relies on `call` having found the name already; an unknown one would throw outside the
    // try block.
    const CallInfo& info = calls().at(name);
    CallContext ctx{*db_, config_, {}, {}};
    if (info.auth == CallInfo::Auth::Session) {
        // This lock ends with the branch. `mutex_` isn't recursive, so holding it any longer would
        // deadlock when the password work's read callback takes it again.
        std::lock_guard lock(mutex_);
        ctx.player = playerOfTicket(*db_, ticket);
        if (ctx.player.empty()) return failure(errors::notAuthenticated());
    } else if (info.auth == CallInfo::Auth::SecretKey) {
        // The key is only carried into the context here; this function refuses nothing on its
        // account.
        auto key = headers.find("X-SecretKey");
        if (key != headers.end()) ctx.secretKey = key->second;
    }
    try {
        // A password hash costs tens of milliseconds: it is worked out before the database
        // lock, which every other player's call waits for.
        ctx.password = passwordWork(name, request, [this](const std::function<void(Db&)>& read) {
            std::lock_guard lock(mutex_);
            read(*db_);
        });
        std::lock_guard lock(mutex_);
        // Declared after the lock, so it is destroyed before the lock is released, and no other
        // call can get in between. When the handler throws, `commit` is skipped.
        Transaction tx(*db_);
        json data = info.handler(request, ctx);
        tx.commit();
        return {200, okBody(std::move(data)), 0};
    } catch (const ApiError& e) {
        // The order of the catches matters: `ApiError` doesn't derive from std::exception and
        // needs its own clause, while the JSON exceptions do and must come before the general one.
        return failure(e);
    } catch (const nlohmann::json::exception&) {
        // A member of another type than the call reads: the request's fault, never ours.
        return failure(errors::invalidParams("a member of the request has the wrong type"));
    } catch (const std::exception&) {
        // The library's own text says nothing to a client and may say too much.
        return failure({500, "InternalServerError", 1039, "the call could not be completed"});
    }
}

void Backend::mountGameServer(Routes& server) {
    server.Get(R"(/game/settings/settings/signature/([0-9a-f]{32}))", [this](const httplib::Request& req,
                                                                          httplib::Response& res) {
        // Of the faults, only the delay applies to this route; the image route below applies none.
        const Faults f = faults();
        if (f.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(f.delayMs));
        GameServerReply r = settingsReply(config_, req.matches[1]);
        res.status = r.status;
        res.set_content(r.body, r.contentType);
    });
    server.Get(R"(/game/([a-z0-9_]+)/0)", [this](const httplib::Request& req, httplib::Response& res) {
        GameServerReply r = imageReply(config_, req.matches[1]);
        res.status = r.status;
        res.set_content(r.body, r.contentType);
    });
}

void Backend::mount(Routes& server) {
    server.set_payload_max_length(config_.maxBodyBytes);
    // The service's calls are counted where they are answered; every other path (Facebook's
    // endpoints, the game server's, the pages) is counted here, by the same address.
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // `call` counts these paths itself, so counting them here too would charge each request
        // twice and halve the allowance. Unhandled lets routing carry on.
        for (const char* api : {"/Client/", "/Server/", "/Relay/"})
            if (req.path.rfind(api, 0) == 0) return httplib::Server::HandlerResponse::Unhandled;
        const int wait = callsByAddress_.hit(req.remote_addr);
        if (!wait) return httplib::Server::HandlerResponse::Unhandled;
        res.status = 429;
        res.set_header("Retry-After", std::to_string(wait));
        res.set_content(throttled(wait).body.dump(), "application/json");
        return httplib::Server::HandlerResponse::Handled;
    });
    // Every error the routes leave without a body (no such path) answers in the service's format.
    server.set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request& req, httplib::Response& res) {
            // A route that set an error status along with its own body, as the call route does,
            // keeps that body.
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            const ApiError e = res.status == 404 ? errors::notFound(req.path)
                                                 : ApiError{res.status, httpStatusName(res.status), 1000,
                                                            "The request was refused"};
            res.set_content(errorBody(e).dump(), "application/json");
            return httplib::Server::HandlerResponse::Handled;
        }));
    if (!config_.allowedOrigins.empty()) allowOrigins(server, config_.allowedOrigins);
    mountGameServer(server);
    // Facebook's routes get the same database and the same mutex, so their database work can take
    // turns with the calls.
    mountFacebookGraph(server, *db_, mutex_, config_.facebook);
    server.Post(R"(/(Client|Server|Relay)/\w+)", [this](const httplib::Request& req, httplib::Response& res) {
        // The delay combines with any other fault; after it the first one set wins, in the order
        // drop, garbage, huge, status. Those four return before `call`, so a faulted request
        // doesn't show up in `callCount`.
        const Faults f = faults();
        if (f.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(f.delayMs));
        if (f.drop) {
            // A provider that gives up closes the connection with no reply.
            res.set_content_provider(
                1, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        if (f.garbage) {
            res.set_content("\x01\x02not json at all{{{", "application/json");
            return;
        }
        if (f.huge) {
            res.set_content(std::string(5 * 1024 * 1024, 'x'), "application/json");
            return;
        }
        if (f.status) {
            // 429 looks like real throttling, 500 and above like an outage (503 gives
            // ServiceUnavailable), and any other status like an unknown error.
            ApiError e = f.status == 429  ? errors::rateLimited()
                         : f.status >= 500 ? ApiError{f.status, "ServiceUnavailable", 1123, "fault injected"}
                                           : ApiError{f.status, "UnknownError", 1039, "fault injected"};
            res.status = f.status;
            if (f.status == 429) res.set_header("Retry-After", "1");
            res.set_content(errorBody(e).dump(), "application/json");
            return;
        }
        // Header lookup in the HTTP library ignores case but this map doesn't, so values are
        // stored under the exact spelling `call` and `answer` look up. An absent header gets no
        // entry.
        std::map<std::string, std::string> headers;
        for (const char* h : {"X-Authorization", "X-SecretKey"})
            if (req.has_header(h)) headers[h] = req.get_header_value(h);
        ApiReply r = call(req.path, req.get_header_value("Content-Type"), headers, req.body, req.remote_addr);
        res.status = r.http;
        if (r.retryAfterSeconds) res.set_header("Retry-After", std::to_string(r.retryAfterSeconds));
        res.set_content(r.body.dump(), "application/json");
    });
}

int Backend::start(int port) {
    // Makes a second `start` a restart. Neither `start` nor `stop` takes a lock, so both belong to
    // one controlling thread.
    stop();
    http_ = std::make_unique<Routes>();
    mount(*http_);
    HttpLimits limits;
    limits.maxBodyBytes = config_.maxBodyBytes;
    limits.connectionsPerAddress = config_.connectionsPerAddress;
    limits.requestDeadline = config_.requestDeadline;
    limits.now = config_.clock;
    // An address over its calls is turned away before its request is even read.
    limits.throttled = [this](const std::string& address) { return callsByAddress_.wait(address); };
    // The front works on the routes object it is given here, so `http_` has to outlive `front_`.
    front_ = std::make_unique<HttpFront>(*http_, limits);
    port_ = front_->listen("127.0.0.1", port);
    // A failed listen leaves the same state as `stop`: no front, no routes and port 0, so `start`
    // can be tried again.
    if (!port_) {
        front_.reset();
        http_.reset();
    }
    return port_;
}

// Does nothing harmful when called twice or before `start`. The front is stopped and freed before
// the routes it serves.
void Backend::stop() {
    if (front_) front_->stop();
    front_.reset();
    http_.reset();
    port_ = 0;
}

int Backend::callCount(const std::string& call) const {
    std::lock_guard lock(stateMutex_);
    // Uses find because operator[] would insert an entry, which a const method can't do; a call
    // never made gives 0.
    auto it = callCounts_.find(call);
    return it == callCounts_.end() ? 0 : it->second;
}

// Before `start` and after `stop` the port is 0, so the result is usable only while listening.
std::string Backend::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace zb::server
