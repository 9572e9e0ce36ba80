// Zolbar's own backend: answers the game's online-service calls (accounts, inventory, currency,
// user data, statistics, leaderboards) in the service's wire format, on loopback. It runs as the
// program zolbar-server, inside the game when no title is configured, and inside tests.
#pragma once

#include <chrono>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "facebook_graph.hpp"
#include "rate_limit.hpp"

namespace zb::server {

class Db;
class Routes;
class HttpFront;

// Misbehaviour on request, so tests can prove the game survives it.
struct Faults {
    int delayMs = 0;      // answer this late
    bool drop = false;    // close the connection without an answer
    int status = 0;       // answer every call with this HTTP status (500, 429, ...)
    bool garbage = false; // answer with bytes that are not JSON
    bool huge = false;    // answer with a 5 MB body
    bool any() const { return delayMs || drop || status || garbage || huge; }
};

// The most an endless run's result (distance run + points) can reach: at the hero's fastest pace
// (380 units a second, 1.8 times that out of a stumble, game time at 2 times in a slam) a run
// gains under 28 distance a second; with a 250-point pop-up every second besides, ten hours of
// running stay under ten million.
constexpr std::int32_t kMaxRunResult = 10'000'000;

// The values a game client may post for one statistic.
struct StatisticBound {
    std::int32_t min = 0;
    std::int32_t max = kMaxRunResult;
};

struct BackendConfig {
    std::string titleId = "ZOLB";
    // The title's developer secret key, for /Server calls; empty refuses them all.
    std::string secretKey;
    std::string catalogVersion = "Items";
    // Item ids of the catalogue with their price in books; an item without one is not for sale.
    std::map<std::string, std::optional<int>> catalog;
    // The statistics the game posts from its clients: the best endless result, and the total
    // the sign-in screen posts. Any other is the title's own tools' to set.
    std::map<std::string, StatisticBound> clientStatistics = {{"best_time", {}}, {"TotalPoints", {}}};
    // Client/GetTitleData's key-value pairs.
    std::map<std::string, std::string> titleData;
    std::vector<std::string> currencies = {"BK"};
    bool clientAddsCurrency = true;
    bool clientUpdatesStatistics = true;
    std::chrono::seconds ticketLifetime{24 * 3600};
    std::size_t maxBodyBytes = 64 * 1024;
    int requestsPerWindow = 600;  // per client address
    std::chrono::seconds rateWindow{60};
    // Failed sign-ins (a wrong password, an unknown account or token) before sign-ins are
    // refused for the rest of the window: per address, and per account for wrong passwords.
    int signInFailuresPerAddress = 30;
    int signInFailuresPerAccount = 10;
    std::chrono::seconds signInFailureWindow{15 * 60};
    // Connections open at once from one address, and the time a request has to arrive whole.
    int connectionsPerAddress = 32;
    std::chrono::milliseconds requestDeadline{10000};
    // The clock of the time-outs and the rate windows (a test's own steps it).
    std::function<std::chrono::steady_clock::time_point()> clock = std::chrono::steady_clock::now;
    Faults faults;
    // The game server's endpoints under /game/: the settings request signed with the MD5 of
    // this key, the image under this secret, and the update message the settings reply carries.
    std::string gameServerSigningKey;
    std::string gameServerImageSecret;
    nlohmann::json updateMessage;  // null: none
    // Facebook's device login for tests and for a machine with no Facebook app of its own.
    FacebookGraphConfig facebook;
    // Pages (the browser build) that may call the backend across origins, each as
    // "scheme://host[:port]"; none by default, and then no page elsewhere may.
    std::vector<std::string> allowedOrigins;

    // The settings file: {"titleId", "secretKey", "catalogVersion", "catalog": {"Id": price|null},
    // "currencies": [...], "clientStatistics": {"name": {"min", "max"}}, "titleData": {"key": "text"},
    // "requestsPerWindow", "rateWindowSeconds", "signInFailuresPerAddress",
    // "signInFailuresPerAccount", "signInFailureWindowSeconds", "connectionsPerAddress",
    // "requestDeadlineMs", "maxBodyBytes", "ticketLifetimeSeconds", "gameServerSigningKey",
    // "gameServerImageSecret", "updateMessage": {"Header", "Body", "Version", "ShowOnFirstInstall"},
    // "facebook": {...} (see FacebookGraphConfig), "allowedOrigins": ["http://localhost:8080"]}.
    static BackendConfig fromJson(const nlohmann::json& j);
};

// One reply in the service's envelope.
struct ApiReply {
    int http = 200;
    nlohmann::json body;
    int retryAfterSeconds = 0;
};

class Backend {
  public:
    // Opens (creating) the database; throws with a clear message when it cannot.
    Backend(BackendConfig config, const std::string& dbPath);
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // Listens on 127.0.0.1 in a thread of its own; port 0 picks a free one. Returns the port,
    // or 0 when it cannot listen.
    int start(int port = 0);
    void stop();
    // "http://127.0.0.1:PORT" once started.
    std::string url() const;

    void setFaults(const Faults& faults);
    Faults faults() const;

    // One call as the HTTP layer hands it over: "/Client/LoginWithCustomID", the headers that
    // matter, the body. Public so that tests and benchmarks can call it without sockets.
    ApiReply call(const std::string& path, const std::string& contentType,
                  const std::map<std::string, std::string>& headers, const std::string& body,
                  const std::string& clientAddress);

    const BackendConfig& config() const { return config_; }
    // How many times a call ("Client/ExecuteCloudScript") has been answered (for tests).
    int callCount(const std::string& call) const;

  private:
    void mount(Routes& server);
    void mountGameServer(Routes& server);
    ApiReply answer(const std::string& name, const nlohmann::json& request, const std::string& ticket,
                    const std::map<std::string, std::string>& headers);

    BackendConfig config_;
    std::unique_ptr<Db> db_;
    mutable std::mutex mutex_;       // one call at a time touches the database
    mutable std::mutex stateMutex_;  // the faults and the call counts
    RateLimiter callsByAddress_, signInFailuresByAddress_, signInFailuresByAccount_;
    std::map<std::string, int> callCounts_;
    std::unique_ptr<Routes> http_;
    std::unique_ptr<HttpFront> front_;
    int port_ = 0;
};

}  // namespace zb::server
