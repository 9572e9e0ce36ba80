#include "backend.hpp"

#include <httplib.h>
#include <sys/socket.h>

#include "accounts.hpp"
#include "api_error.hpp"
#include "game_server.hpp"
#include "sqlite_db.hpp"
#include "stored_secret.hpp"

namespace zb::server {

using nlohmann::json;

BackendConfig BackendConfig::fromJson(const json& j) {
    BackendConfig c;
    if (!j.is_object()) throw std::runtime_error("the settings must be one JSON object");
    c.titleId = j.value("titleId", c.titleId);
    c.secretKey = j.value("secretKey", c.secretKey);
    c.catalogVersion = j.value("catalogVersion", c.catalogVersion);
    if (auto it = j.find("catalog"); it != j.end()) {
        if (!it->is_object()) throw std::runtime_error("\"catalog\" must map item ids to prices");
        for (const auto& [id, price] : it->items()) {
            if (price.is_null()) c.catalog[id] = std::nullopt;
            else if (price.is_number_integer()) c.catalog[id] = price.get<int>();
            else throw std::runtime_error("the price of " + id + " must be an integer or null");
        }
    }
    if (auto it = j.find("currencies"); it != j.end()) c.currencies = it->get<std::vector<std::string>>();
    c.clientAddsCurrency = j.value("clientAddsCurrency", c.clientAddsCurrency);
    c.clientUpdatesStatistics = j.value("clientUpdatesStatistics", c.clientUpdatesStatistics);
    c.requestsPerWindow = j.value("requestsPerWindow", c.requestsPerWindow);
    c.rateWindow = std::chrono::seconds(j.value("rateWindowSeconds", c.rateWindow.count()));
    c.ticketLifetime = std::chrono::seconds(j.value("ticketLifetimeSeconds", c.ticketLifetime.count()));
    c.gameServerSigningKey = j.value("gameServerSigningKey", c.gameServerSigningKey);
    c.gameServerImageSecret = j.value("gameServerImageSecret", c.gameServerImageSecret);
    if (auto it = j.find("updateMessage"); it != j.end()) c.updateMessage = *it;
    if (auto it = j.find("facebook"); it != j.end()) c.facebook = FacebookGraphConfig::fromJson(*it);
    return c;
}

Backend::Backend(BackendConfig config, const std::string& dbPath)
    : config_(std::move(config)), db_(std::make_unique<Db>(dbPath)) {
    createSchema(*db_);
    createFacebookSchema(*db_);
    digestSecretsKeptInClear(*db_);
}

Backend::~Backend() { stop(); }

void Backend::setFaults(const Faults& faults) {
    std::lock_guard lock(mutex_);
    config_.faults = faults;
}

Faults Backend::faults() const {
    std::lock_guard lock(mutex_);
    return config_.faults;
}

bool Backend::overRateLimit(const std::string& client, int& retryAfter) {
    auto t = std::chrono::steady_clock::now();
    auto& [start, count] = windows_[client];
    if (t - start >= config_.rateWindow) {
        start = t;
        count = 0;
    }
    if (++count <= config_.requestsPerWindow) return false;
    retryAfter = static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(config_.rateWindow - (t - start)).count() + 1);
    return true;
}

ApiReply Backend::call(const std::string& path, const std::string& contentType,
                       const std::map<std::string, std::string>& headers, const std::string& body,
                       const std::string& clientAddress) {
    auto header = [&](const char* name) {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    };
    auto fail = [](const ApiError& e, int retryAfter = 0) { return ApiReply{e.http, errorBody(e), retryAfter}; };
    std::lock_guard lock(mutex_);
    std::string name = path.size() > 1 && path[0] == '/' ? path.substr(1) : path;
    auto it = calls().find(name);
    if (it == calls().end()) return fail(errors::notFound(path));
    ++callCounts_[name];
    if (contentType.rfind("application/json", 0) != 0) return fail(errors::invalidContentType());

    const std::string ticket = header("X-Authorization");
    int retryAfter = 0;
    if (overRateLimit(ticket.empty() ? clientAddress : ticket, retryAfter)) {
        ApiReply r = fail(errors::rateLimited(), retryAfter);
        r.body["retryAfterSeconds"] = retryAfter;
        return r;
    }
    json request = json::parse(body, nullptr, false);
    if (!request.is_object()) return fail(errors::invalidParams("the body must be one JSON object"));

    CallContext ctx{*db_, config_, {}, {}};
    if (it->second.auth == CallInfo::Auth::Session) {
        ctx.player = playerOfTicket(*db_, ticket);
        if (ctx.player.empty()) return fail(errors::notAuthenticated());
    } else if (it->second.auth == CallInfo::Auth::SecretKey) {
        ctx.secretKey = header("X-SecretKey");
    }
    try {
        Transaction tx(*db_);
        json data = it->second.handler(request, ctx);
        tx.commit();
        return {200, okBody(std::move(data)), 0};
    } catch (const ApiError& e) {
        return fail(e);
    } catch (const std::exception& e) {
        return fail({500, "InternalServerError", 1039, e.what()});
    }
}

void Backend::mountGameServer(httplib::Server& server) {
    server.Get(R"(/game/settings/settings/signature/([0-9a-f]{32}))", [this](const httplib::Request& req,
                                                                          httplib::Response& res) {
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

void Backend::mount(httplib::Server& server) {
    server.set_payload_max_length(config_.maxBodyBytes);
    mountGameServer(server);
    mountFacebookGraph(server, *db_, mutex_, config_.facebook);
    server.Post(R"(/(Client|Server|Relay)/\w+)", [this](const httplib::Request& req, httplib::Response& res) {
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
            ApiError e = f.status == 429  ? errors::rateLimited()
                         : f.status >= 500 ? ApiError{f.status, "ServiceUnavailable", 1123, "fault injected"}
                                           : ApiError{f.status, "UnknownError", 1039, "fault injected"};
            res.status = f.status;
            if (f.status == 429) res.set_header("Retry-After", "1");
            res.set_content(errorBody(e).dump(), "application/json");
            return;
        }
        std::map<std::string, std::string> headers;
        for (const char* h : {"X-Authorization", "X-SecretKey"})
            if (req.has_header(h)) headers[h] = req.get_header_value(h);
        ApiReply r = call(req.path, req.get_header_value("Content-Type"), headers, req.body, req.remote_addr);
        res.status = r.http;
        if (r.retryAfterSeconds) res.set_header("Retry-After", std::to_string(r.retryAfterSeconds));
        res.set_content(r.body.dump(), "application/json");
    });
}

namespace {
constexpr int kListenQueue = 1024;  // connections waiting for a worker
}  // namespace

int Backend::start(int port) {
    stop();
    http_ = std::make_unique<httplib::Server>();
    // A kept-alive connection holds one of the workers while it idles, so a few hundred clients
    // would queue behind a few dozen; every call is one short exchange, answered and closed.
    http_->set_keep_alive_max_count(1);
    http_->set_keep_alive_timeout(1);
    http_->new_task_queue = [] { return new httplib::ThreadPool(32); };
    // The HTTP library listens with a queue of five waiting connections: a burst of clients
    // overflows it and each refused one waits a second to try again. The queue is widened once
    // the socket listens.
    int listening = -1;
    http_->set_socket_options([&listening](socket_t sock) {
        httplib::default_socket_options(sock);
        listening = sock;
    });
    mount(*http_);
    port_ = port == 0 ? http_->bind_to_any_port("127.0.0.1") : (http_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) {
        http_.reset();
        port_ = 0;
        return 0;
    }
    http_->set_socket_options(httplib::default_socket_options);
    if (listening >= 0) ::listen(listening, kListenQueue);
    // Bound already: connections wait in the backlog until the thread accepts them.
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    // A stop() before the thread is running would be lost and leave it accepting for ever.
    for (int i = 0; i < 5000 && !http_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

void Backend::stop() {
    if (http_) http_->stop();
    if (thread_.joinable()) thread_.join();
    http_.reset();
    port_ = 0;
}

int Backend::callCount(const std::string& call) const {
    std::lock_guard lock(mutex_);
    auto it = callCounts_.find(call);
    return it == callCounts_.end() ? 0 : it->second;
}

std::string Backend::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace zb::server
