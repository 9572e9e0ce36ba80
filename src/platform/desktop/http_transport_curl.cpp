// The desktop's HTTP transport: curl's multi interface on one worker thread.
#include "platform/http_transport.hpp"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <thread>

#include "platform/log.hpp"

namespace zb {

namespace {

using http::kMaxReplyBytes;
using http::Request;

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct SlistDeleter {
    void operator()(curl_slist* s) const { curl_slist_free_all(s); }
};
struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
// Strings handed out by curl's URL functions must go back through curl_free, not delete or free.
struct CurlStringDeleter {
    void operator()(char* s) const { curl_free(s); }
};
using EasyPtr = std::unique_ptr<CURL, EasyDeleter>;
using MultiPtr = std::unique_ptr<CURLM, MultiDeleter>;
using SlistPtr = std::unique_ptr<curl_slist, SlistDeleter>;

// The static is built on the first call, once even if threads race for it, and curl's global
// cleanup runs at program exit. Call this before any other use of curl.
void ensureCurlGlobal() {
    struct Global {
        Global() { curl_global_init(CURL_GLOBAL_DEFAULT); }
        ~Global() { curl_global_cleanup(); }
    };
    static Global global;
}

}  // namespace

// Gives nothing for a URL that curl cannot parse or that lacks a scheme or host. A port the URL
// does not spell out comes back as an empty string, not as the scheme's default.
std::optional<http::UrlParts> http::parseUrl(const std::string& url) {
    std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    auto part = [&](CURLUPart which) {
        char* raw = nullptr;
        if (curl_url_get(u.get(), which, &raw, 0) != CURLUE_OK) return std::string();
        std::unique_ptr<char, CurlStringDeleter> s(raw);
        return std::string(s.get());
    };
    UrlParts p{part(CURLUPART_SCHEME), part(CURLUPART_HOST), part(CURLUPART_PORT)};
    if (p.scheme.empty() || p.host.empty()) return std::nullopt;
    return p;
}

namespace {

// What curl points into while a request runs: the reply, the header list and the error text. It
// lives on the heap and must not move or die before its handle leaves the multi handle.
struct Transfer {
    Request request;
    EasyPtr easy;
    SlistPtr headers;
    std::string reply;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// curl calls this on the worker thread for each piece of the body. The limit is tested before
// appending, so the reply never grows past kMaxReplyBytes; tooLarge lets finish() tell this abort
// from other write errors.
std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    if (t->reply.size() + n > kMaxReplyBytes) {
        t->tooLarge = true;
        return 0;  // makes curl abort the transfer
    }
    t->reply.append(data, n);
    return n;
}

// The worker thread owns the curl handles; the main thread only queues requests and collects
// replies, each under the mutex for a moment.
struct CurlWorker final : HttpClient::Worker {
    using RequestId = HttpClient::RequestId;
    MultiPtr multi;
    std::thread thread;
    std::mutex mutex;
    std::vector<Request> incoming;
    std::vector<std::pair<RequestId, HttpResponse>> done;
    bool stop = false;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;  // worker thread only

    // The thread starts in the body, when every member that run() uses is built. Without a multi
    // handle there is no thread, and submit refuses each request.
    CurlWorker() : multi(curl_multi_init()) {
        if (multi) thread = std::thread([this] { run(); });
    }

    // The wakeup spares a wait of up to a second in curl_multi_poll. The join must come before the
    // members go, since the worker uses them until run() returns.
    ~CurlWorker() override {
        if (!thread.joinable()) return;
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        curl_multi_wakeup(multi.get());
        thread.join();
    }

    bool submit(Request r) override {
        if (!multi) return false;
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(r));
        }
        // A wakeup sent while the worker is not polling makes its next poll return at once, so a
        // request queued just after the batch was taken does not wait.
        curl_multi_wakeup(multi.get());
        return true;
    }

    // Hands over the finished replies and leaves the list empty, so each is delivered once.
    std::vector<std::pair<RequestId, HttpResponse>> takeDone() override {
        std::lock_guard lock(mutex);
        return std::exchange(done, {});
    }

    void post(RequestId id, HttpResponse r) {
        std::lock_guard lock(mutex);
        done.emplace_back(id, std::move(r));
    }

    void run() {
        for (;;) {
            std::vector<Request> batch;
            {
                // Only the swap happens under the lock; the transfers start outside it, so the
                // main thread is not held up by curl. Once stop is set, requests still queued are
                // not started.
                std::lock_guard lock(mutex);
                if (stop) break;
                batch.swap(incoming);
            }
            for (auto& r : batch) start(std::move(r));
            int running = 0;
            // Moves every transfer on as far as it can go without blocking; those that ended are
            // then read from the message queue.
            curl_multi_perform(multi.get(), &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi.get(), &left))
                if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
            // Sleeps until a socket is ready, a curl timer is due or wakeup() is called.
            curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
        }
        // Cancels whatever is still in flight: no reply is posted for it.
        for (auto& [easy, t] : transfers) curl_multi_remove_handle(multi.get(), easy);
        // Frees the easy handles, which curl requires to have left the multi handle first.
        transfers.clear();
    }

    void start(Request r) {
        auto t = std::make_unique<Transfer>();
        t->request = std::move(r);
        t->easy.reset(curl_easy_init());
        CURL* e = t->easy.get();
        if (!e) {
            post(t->request.id, {0, {}, "could not create a transfer"});
            return;
        }
        curl_easy_setopt(e, CURLOPT_URL, t->request.url.c_str());
        // Other schemes that curl knows, such as file, are refused.
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect is not followed: a 302 arrives in finish() as an error with its status.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        // Keeps curl from using signals for timeouts, which is not safe in a program with several
        // threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t->request.timeoutMs);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t->request.timeoutMs);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onData);
        // The address stays good when the unique_ptr moves into the map below, as the Transfer
        // itself stays in place.
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Zolbar");
        curl_slist* list = nullptr;
        for (const auto& [name, value] : t->request.headers) {
            std::string line = name + ": " + value;
            // curl copies the line, so the temporary may go; the returned head must be kept for
            // the next append.
            list = curl_slist_append(list, line.c_str());
        }
        if (t->request.method == "POST") {
            list = curl_slist_append(list, "Content-Type: application/json");
            // The size goes first, because COPYPOSTFIELDS copies that many bytes at once; without
            // it the body would end at its first zero byte. Setting the fields also makes the
            // request a POST, where other methods go out as curl's default GET.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(t->request.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, t->request.body.c_str());
        }
        // curl keeps the pointer and not a copy, so the Transfer owns the list until the request
        // is over.
        t->headers.reset(list);
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);
        if (curl_multi_add_handle(multi.get(), e) != CURLM_OK) {
            post(t->request.id, {0, {}, "could not start the transfer"});
            return;
        }
        transfers.emplace(e, std::move(t));
    }

    void finish(CURL* easy, CURLcode code) {
        auto it = transfers.find(easy);
        if (it == transfers.end()) return;
        // Out of the map but still owned here: the handle must live until the status is read and
        // it has left the multi handle, and is freed on return.
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers.erase(it);
        curl_multi_remove_handle(multi.get(), easy);
        HttpResponse r;
        if (code == CURLE_OK) {
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
            // The body is kept for a failed status too: a 404 gives its status, its body and an
            // error text.
            r.body = std::move(t->reply);
            if (r.status < 200 || r.status >= 300)
                r.error = fmt::format("HTTP status {}", r.status);
        } else if (t->tooLarge) {
            // Tested before the other codes, since curl itself reports only a failed write here.
            r.error = fmt::format("reply larger than {} bytes", kMaxReplyBytes);
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            r.error = fmt::format("timed out after {} ms", t->request.timeoutMs);
        } else {
            // The buffer holds curl's detailed message; when it is empty, the general text for the
            // code stands in.
            r.error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
        }
        post(t->request.id, std::move(r));
    }
};

}  // namespace

// Global setup comes first, as the worker's constructor already calls curl. A worker is returned
// even when its multi handle is missing, and its submit then returns false.
std::unique_ptr<HttpClient::Worker> makeHttpWorker() {
    ensureCurlGlobal();
    auto worker = std::make_unique<CurlWorker>();
    if (!worker->multi) log::error("HTTP: cannot start the transfer engine; requests will fail");
    return worker;
}

}  // namespace zb
