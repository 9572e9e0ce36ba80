// The browser's HTTP transport: each request goes to the browser's fetch, whose replies come
// back on the main thread between frames; the client hands them out at its next poll.
#include <emscripten/fetch.h>

#include <map>
#include <regex>

#include "platform/http_transport.hpp"
#include "platform/log.hpp"

namespace zb {

std::optional<http::UrlParts> http::parseUrl(const std::string& url) {
    // scheme://[user@]host[:port][/?#...]; an IPv6 host keeps its brackets.
    static const std::regex form(R"(^([A-Za-z][A-Za-z0-9+.-]*)://(?:[^/?#@]*@)?(\[[0-9A-Fa-f:.]+\]|[^/?#:\[\]]+)(?::([0-9]*))?(?:[/?#].*)?$)");
    std::smatch m;
    if (!std::regex_match(url, m, form)) return std::nullopt;
    UrlParts p{m[1].str(), m[2].str(), m[3].str()};
    for (char& c : p.scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : p.host) c = char(std::tolower(static_cast<unsigned char>(c)));
    return p;
}

namespace {

struct FetchWorker final : HttpClient::Worker {
    using RequestId = HttpClient::RequestId;

    // What a fetch in flight needs until it ends: the strings its attributes point into.
    struct InFlight {
        FetchWorker* worker;
        http::Request request;
        std::vector<std::string> headerStrings;
        std::vector<const char*> headers;
        emscripten_fetch_t* fetch = nullptr;
    };

    std::map<emscripten_fetch_t*, std::unique_ptr<InFlight>> inFlight;
    std::vector<std::pair<RequestId, HttpResponse>> done;

    ~FetchWorker() override {
        // Cancels what is in flight: no reply is posted for it.
        for (auto& [fetch, f] : inFlight) emscripten_fetch_close(fetch);
    }

    bool submit(http::Request r) override {
        auto f = std::make_unique<InFlight>();
        f->worker = this;
        f->request = std::move(r);
        for (const auto& [name, value] : f->request.headers) {
            f->headerStrings.push_back(name);
            f->headerStrings.push_back(value);
        }
        if (f->request.method == "POST") {
            f->headerStrings.push_back("Content-Type");
            f->headerStrings.push_back("application/json");
        }
        for (const std::string& s : f->headerStrings) f->headers.push_back(s.c_str());
        f->headers.push_back(nullptr);

        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "%s", f->request.method.c_str());
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(f->request.timeoutMs);
        attr.requestHeaders = f->headers.data();
        if (f->request.method == "POST") {
            attr.requestData = f->request.body.data();
            attr.requestDataSize = f->request.body.size();
        }
        attr.userData = f.get();
        attr.onsuccess = &FetchWorker::finished;
        attr.onerror = &FetchWorker::finished;
        emscripten_fetch_t* fetch = emscripten_fetch(&attr, f->request.url.c_str());
        if (!fetch) return false;
        f->fetch = fetch;
        inFlight.emplace(fetch, std::move(f));
        return true;
    }

    std::vector<std::pair<RequestId, HttpResponse>> takeDone() override { return std::exchange(done, {}); }

    static void finished(emscripten_fetch_t* fetch) {
        auto* f = static_cast<InFlight*>(fetch->userData);
        FetchWorker* self = f->worker;
        HttpResponse r;
        r.status = fetch->status;
        if (fetch->status == 0) {
            // The browser tells a page nothing more of a failed request (no reply, refused,
            // blocked by the server's cross-origin rules, timed out).
            r.error = "no reply (unreachable, timed out, or refused by the server's cross-origin rules)";
        } else if (fetch->numBytes > http::kMaxReplyBytes) {
            r.error = fmt::format("reply larger than {} bytes", http::kMaxReplyBytes);
        } else {
            r.body.assign(fetch->data, std::size_t(fetch->numBytes));
            if (r.status < 200 || r.status >= 300) r.error = fmt::format("HTTP status {}", r.status);
        }
        self->done.emplace_back(f->request.id, std::move(r));
        auto it = self->inFlight.find(fetch);
        emscripten_fetch_close(fetch);
        if (it != self->inFlight.end()) self->inFlight.erase(it);
    }
};

}  // namespace

std::unique_ptr<HttpClient::Worker> makeHttpWorker() {
    return std::make_unique<FetchWorker>();
}

}  // namespace zb
