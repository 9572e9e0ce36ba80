// What the HTTP client asks of the transport that carries its requests: the desktop's runs
// curl on a worker thread, the browser's hands each request to the browser's fetch. Each build
// links one of them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/http_client.hpp"

namespace zb::http {

struct Request {
    HttpClient::RequestId id = 0;
    std::string method, url, body;
    HttpHeaders headers;
    long timeoutMs = 0;
};

struct UrlParts {
    std::string scheme, host, port;
};

// Scheme, host and port of an absolute URL; nothing for a malformed one.
std::optional<UrlParts> parseUrl(const std::string& url);

// Replies bigger than this are cut off as failures.
inline constexpr std::size_t kMaxReplyBytes = 32 * 1024 * 1024;

}  // namespace zb::http

namespace zb {

struct HttpClient::Worker {
    virtual ~Worker() = default;
    // Starts the request; false when the transport could not take it.
    virtual bool submit(http::Request request) = 0;
    // The replies that came in since the last call. Main thread.
    virtual std::vector<std::pair<RequestId, HttpResponse>> takeDone() = 0;
};

// The build's transport; one that cannot start logs why and refuses every request.
std::unique_ptr<HttpClient::Worker> makeHttpWorker();

}  // namespace zb
