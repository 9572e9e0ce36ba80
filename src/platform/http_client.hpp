// Asynchronous HTTP(S) requests on one worker thread; replies are delivered on the main thread,
// inside poll(), which the engine calls once per frame and which never blocks.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/lifetime.hpp"

namespace zb {

struct HttpResponse {
    long status = 0;  // 0 when no HTTP reply came (transport failure, timeout, refused)
    std::string body;
    std::string error;  // empty only for a 2xx reply
    bool ok() const { return error.empty() && status >= 200 && status < 300; }
    // The body as JSON, or nullopt when it is not JSON.
    std::optional<nlohmann::json> json() const;
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpOptions {
    // Zero takes the client's default timeout.
    std::chrono::milliseconds timeout{0};
    // The reply is dropped without a call when this has expired (its screen is gone).
    LifeToken token;
};

class HttpClient {
  public:
    using Response = HttpResponse;
    using Callback = std::function<void(const HttpResponse&)>;
    using RequestId = std::uint64_t;

    HttpClient();
    // Cancels what is in flight (no callbacks run) and joins the worker.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void setDefaultTimeout(std::chrono::milliseconds timeout) { defaultTimeout_ = timeout; }
    std::chrono::milliseconds defaultTimeout() const { return defaultTimeout_; }

    // Main thread only. Only http and https are accepted, and plain http only to loopback,
    // because requests may carry secrets; a refused URL fails through its callback.
    RequestId get(const std::string& url, const HttpHeaders& headers, Callback callback,
                  HttpOptions options = {});
    // Sends `jsonBody` as is, with Content-Type: application/json.
    RequestId postJson(const std::string& url, std::string jsonBody, const HttpHeaders& headers,
                       Callback callback, HttpOptions options = {});

    // Drops the request's callback; the transfer itself runs out on the worker.
    void cancel(RequestId id);

    // Runs the callbacks of finished requests. Main thread, once per frame; never waits.
    void poll();
    // Requests whose callback has not run yet.
    std::size_t pending() const { return callbacks_.size(); }

    // "https://host:port" only: paths and queries of this game's requests carry keys and
    // signatures, so logs name the server and nothing more.
    static std::string redactUrl(const std::string& url);

    struct Worker;

  private:
    struct Pending {
        Callback callback;
        LifeToken token;
        std::string method;
        std::string logUrl;
    };
    RequestId submit(std::string method, const std::string& url, std::string body,
                     const HttpHeaders& headers, Callback callback, HttpOptions options);

    std::chrono::milliseconds defaultTimeout_{10000};
    RequestId nextId_ = 1;
    std::unordered_map<RequestId, Pending> callbacks_;
    std::vector<std::pair<RequestId, HttpResponse>> refused_;  // failed before reaching the worker
    std::unique_ptr<Worker> worker_;
};

class Engine;

// Engine wiring: an HttpClient service whose replies are delivered at the start of each frame.
std::shared_ptr<HttpClient> installHttp(Engine& engine);
// The current engine's client, or null (logged) when none is installed.
HttpClient* httpService();

}  // namespace zb
