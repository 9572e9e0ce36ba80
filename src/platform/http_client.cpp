/*
 * Sends HTTP requests through a worker and hands the replies to callbacks from poll(), which
 * installHttp() hooks to the start of each frame. submit() files the callback under a new id, then
 * gives the request to the worker or puts a refusal in refused_. poll() gathers both kinds of
 * outcome and matches them to callbacks_ by id, so an id no longer there is dropped.
 */
#include "platform/http_client.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine.hpp"
#include "platform/http_transport.hpp"
#include "platform/log.hpp"

namespace zb {

namespace {

bool isLoopback(const std::string& host) {
    return host == "localhost" || host.starts_with("127.") || host == "[::1]" || host == "::1";
}

// A line break would end the header early and turn the rest of its text into another header.
bool hasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

// Parsing without exceptions gives a discarded value for bad input, which becomes nullopt. A body
// of "null" is valid and returns a JSON null instead.
std::optional<nlohmann::json> HttpResponse::json() const {
    auto j = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

HttpClient::HttpClient() : worker_(makeHttpWorker()) {}

HttpClient::~HttpClient() = default;

std::string HttpClient::redactUrl(const std::string& url) {
    auto p = http::parseUrl(url);
    if (!p) return "(malformed URL)";
    return p->scheme + "://" + p->host + (p->port.empty() ? "" : ":" + p->port);
}

HttpClient::RequestId HttpClient::get(const std::string& url, const HttpHeaders& headers,
                                      Callback callback, HttpOptions options) {
    return submit("GET", url, {}, headers, std::move(callback), std::move(options));
}

HttpClient::RequestId HttpClient::postJson(const std::string& url, std::string jsonBody,
                                           const HttpHeaders& headers, Callback callback,
                                           HttpOptions options) {
    return submit("POST", url, std::move(jsonBody), headers, std::move(callback),
                  std::move(options));
}

// Failures are not reported from here: the caller gets an id in every case, and a refusal reaches
// the callback at a later poll().
HttpClient::RequestId HttpClient::submit(std::string method, const std::string& url,
                                         std::string body, const HttpHeaders& headers,
                                         Callback callback, HttpOptions options) {
    RequestId id = nextId_++;
    // The method is copied, not moved, because the request below still needs it.
    callbacks_[id] = {std::move(callback), std::move(options.token), method, redactUrl(url)};
    std::string refusal;
    auto parts = http::parseUrl(url);
    if (!parts) {
        refusal = "malformed URL";
    } else if (parts->scheme != "https" && parts->scheme != "http") {
        refusal = "only http and https URLs are allowed";
    } else if (parts->scheme == "http" && !isLoopback(parts->host)) {
        refusal = "plain http is allowed only to this machine; use https";
    }
    for (const auto& [name, value] : headers)
        if (hasLineBreak(name) || hasLineBreak(value)) refusal = "a header contains a line break";
    // A timeout of zero or less means the client's default.
    auto timeout = options.timeout.count() > 0 ? options.timeout : defaultTimeout_;
    http::Request r{
        id, std::move(method), url, std::move(body), headers, static_cast<long>(timeout.count())};
    // The worker is asked only when no check has refused the request.
    if (refusal.empty() && !worker_->submit(std::move(r))) refusal = "HTTP is unavailable";
    if (!refusal.empty()) refused_.emplace_back(id, HttpResponse{0, {}, refusal});
    return id;
}

// Only forgets the callback; a request already with the worker is not stopped, and its reply is
// ignored. An unknown id does nothing.
void HttpClient::cancel(RequestId id) {
    callbacks_.erase(id);
}

void HttpClient::poll() {
    // Taking the list leaves refused_ empty, so a callback that submits another bad request adds
    // to the next poll, not to the list being walked.
    auto finished = std::exchange(refused_, {});
    for (auto& d : worker_->takeDone()) finished.push_back(std::move(d));
    for (auto& [id, response] : finished) {
        auto it = callbacks_.find(id);
        if (it == callbacks_.end()) continue;  // cancelled
        Pending p = std::move(it->second);
        // Erased before the callback runs, since the callback may itself submit or cancel and so
        // change the map.
        callbacks_.erase(it);
        // Bodies and headers are never logged: they carry keys and session tickets.
        if (!response.ok())
            log::warning("HTTP {} {} failed: {}", p.method, p.logUrl, response.error);
        if (p.token.expired() || !p.callback) continue;
        try {
            p.callback(response);
        } catch (const std::exception& e) {
            // Caught per reply, so one failing handler does not lose the replies after it.
            log::error("HTTP {} {}: the reply handler failed: {}", p.method, p.logUrl, e.what());
        }
    }
}

std::shared_ptr<HttpClient> installHttp(Engine& engine) {
    auto client = std::make_shared<HttpClient>();
    engine.setService<HttpClient>(client);
    // The hook holds a bare pointer, so the client must live as long as the hook can run.
    engine.addHook(FramePhase::BeginFrame, [c = client.get()] { c->poll(); });
    return client;
}

// Null without an engine or an installed client; callers must check before sending.
HttpClient* httpService() {
    Engine* engine = Engine::currentOrNull();
    HttpClient* client = engine ? engine->service<HttpClient>() : nullptr;
    if (!client) log::error("HTTP: no client in this engine; the request is not sent");
    return client;
}

}  // namespace zb
