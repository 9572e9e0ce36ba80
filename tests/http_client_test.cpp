/*
 * Checks the HTTP client against small servers run inside the test program on the loopback
 * address. Server threads answer the requests, but a callback runs only when the test's own thread
 * calls poll(), so the tests loop through runFrames until a condition holds and then check what
 * the callbacks recorded. TestServer gives normal, failing, malformed and held-back replies and
 * counts some of them; GarbageServer and ClosedPort cause failures below the level of HTTP. Each
 * test declares its servers before the client, so they outlive it.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "platform/http_client.hpp"
#include "platform/log.hpp"

namespace zb {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A loopback server on an ephemeral port. /slow holds its reply until release(), teardown,
// or half a minute, so that a client which waits for it shows up as a failure, not a hang.
class TestServer {
  public:
    // Sets up the routes first, then binds, then starts the listening thread. Binding happens on
    // the caller's thread, so port_ is set and url() is usable as soon as the constructor returns.
    TestServer() {
        server_.Get("/ok", [this](const httplib::Request&, httplib::Response& res) {
            ++answered_;
            res.set_content(R"({"books": 10})", "application/json");
        });
        server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("internal trouble", "text/plain");
        });
        server_.Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
            // The length is given because the text holds a zero byte: without it the string would
            // stop after 12 of its 18 bytes.
            res.set_content(std::string("{\"books\": \x01\xff\0 oops", 18), "application/json");
        });
        // Sends back the parts of the request that the client must pass on, so a test can check
        // them from the reply.
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            nlohmann::json j{{"body", req.body},
                             {"type", req.get_header_value("Content-Type")},
                             {"key", req.get_header_value("X-SecretKey")},
                             {"query", req.get_param_value("sig")}};
            res.set_content(j.dump(), "application/json");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Counted up on entry and down on leaving, so a test can wait until a request has
            // really reached the server and later see that it is still held.
            ++holding_;
            auto giveUp = Clock::now() + 30s;
            while (!released_ && Clock::now() < giveUp) std::this_thread::sleep_for(5ms);
            --holding_;
            res.set_content("late", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    // The order matters: release() lets the held /slow handlers finish, stop() ends the listening,
    // and only then can join() return soon. Without the release, teardown could wait out the
    // handlers' 30 s.
    ~TestServer() {
        release();
        server_.stop();
        thread_.join();
    }
    void release() { released_ = true; }
    int answered() const { return answered_; }  // replies sent by /ok
    int holding() const { return holding_; }    // /slow replies still held back
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    // Atomic, like the two counters below, because the handlers run on server threads while the
    // test's thread reads or sets them.
    std::atomic<bool> released_ = false;
    std::atomic<int> answered_ = 0;
    std::atomic<int> holding_ = 0;
    std::thread thread_;
};

// Accepts one connection and answers with something that is not HTTP.
class GarbageServer {
  public:
    GarbageServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the address is 0, so the system picks a free one; getsockname() then reads
        // back which.
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 1);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            int c = accept(fd_, nullptr, nullptr);
            // Accepting fails when the destructor shuts the socket down before any client came;
            // the thread then just ends.
            if (c < 0) return;
            char buf[1024];
            // The request is read before the reply is sent, and its content does not matter.
            [[maybe_unused]] auto n = read(c, buf, sizeof buf);
            const char reply[] = "\x16\x03 this is no HTTP reply at all\r\n\r\n";
            // One less than the array's size, to leave out the closing zero byte.
            n = write(c, reply, sizeof reply - 1);
            close(c);
        });
    }
    ~GarbageServer() {
        // Shutting down wakes a thread still blocked in accept(), so that join() returns even if
        // nobody ever connected.
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A port nothing listens on, so a connection to it is refused: bound but never listening, and
// held while it lives, so no other program on the machine can take it up in between.
class ClosedPort {
  public:
    ClosedPort() {
        // Close-on-exec keeps a program started by the tests from inheriting the socket and
        // holding the port longer than this object.
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // Any failure throws, since a test going on with port 0 would not be testing a refused
        // connection.
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("no loopback port to hold");
        port_ = ntohs(a.sin_port);
    }
    ~ClosedPort() { close(fd_); }
    // Not copyable: two objects holding one descriptor would both close it.
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// A frame loop: polls until `done` or five seconds pass; returns the number of frames run.
int runFrames(HttpClient& http, const std::function<bool()>& done) {
    int frames = 0;
    auto deadline = Clock::now() + 5s;
    // The condition is checked before the first poll, so one that already holds runs no frame.
    // Running out of time is not reported as a failure here, so callers must check the result
    // themselves afterwards.
    while (!done() && Clock::now() < deadline) {
        http.poll();
        ++frames;
        std::this_thread::sleep_for(1ms);
    }
    return frames;
}

}  // namespace

TEST(HttpClient, RepliesReachTheirCallbacksOnThePollingThread) {
    TestServer server;
    HttpClient http;
    // In place before the first request, so it sees the log lines of all of them.
    log::Capture cap;
    struct Case {
        std::string path;
        long status;
        bool ok;
        const char* error;
        bool isJson;
    } cases[] = {
        {"/ok", 200, true, "", true},
        {"/fail", 500, false, "HTTP status 500", false},
        {"/garbage", 200, true, "", false},  // delivered as is; reading it as JSON fails softly
        {"/missing", 404, false, "HTTP status 404", false},
    };
    std::vector<std::optional<HttpResponse>> got(std::size(cases));
    auto mainThread = std::this_thread::get_id();
    // The index is captured by value, because the callbacks run in later polls, when the loop
    // variable is gone; the rest is captured by reference and outlives the polling below.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        http.get(server.url(cases[i].path), {}, [&, i](const HttpResponse& r) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            got[i] = r;
        });
    std::optional<HttpResponse> echo;
    http.postJson(server.url("/echo?sig=abc123"), R"({"score": 5})", {{"X-SecretKey", "k-42"}},
                  [&](const HttpResponse& r) { echo = r; });
    // Four GETs and one POST. Nothing has been polled yet, so all five still count as pending.
    EXPECT_EQ(http.pending(), 5u);
    runFrames(http, [&] { return http.pending() == 0; });

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].path);
        ASSERT_TRUE(got[i].has_value());
        EXPECT_EQ(got[i]->status, cases[i].status);
        EXPECT_EQ(got[i]->ok(), cases[i].ok);
        EXPECT_EQ(got[i]->error, cases[i].error);
        // A reply can be ok() and still have no JSON: /garbage has status 200, but its body does
        // not parse.
        EXPECT_EQ(got[i]->json().has_value(), cases[i].isJson);
    }
    EXPECT_EQ(got[1]->body, "internal trouble");
    // All 18 bytes arrive, so the zero byte inside the body did not cut it short.
    EXPECT_EQ(got[2]->body.size(), 18u);
    EXPECT_EQ((*got[0]->json())["books"], 10);

    // Stops here if the reply is missing, because the lines below read through it.
    ASSERT_TRUE(echo && echo->ok()) << (echo ? echo->error : "no reply");
    auto e = *echo->json();
    EXPECT_EQ(e["body"], R"({"score": 5})");
    EXPECT_EQ(e["type"], "application/json");
    EXPECT_EQ(e["key"], "k-42");
    EXPECT_EQ(e["query"], "abc123");

    // Failure lines name only the server: no path, query, header or body.
    EXPECT_TRUE(cap.contains("HTTP GET http://127.0.0.1:"));
    for (const char* secret : {"/fail", "sig=", "abc123", "k-42", "score", "/echo"})
        EXPECT_FALSE(cap.contains(secret)) << secret;
}

TEST(HttpClient, SlowReplyTimesOutWhileFramesKeepRunning) {
    TestServer server;
    HttpClient http;
    std::optional<HttpResponse> got;
    http.get(server.url("/slow"), {}, [&](const HttpResponse& r) { got = r; },
             {.timeout = 300ms, .token = {}});
    // Frames go on while the server holds the reply: poll() returns without it. A poll that
    // waited for the network would come back with the timeout already delivered.
    runFrames(http, [&] { return server.holding() == 1; });
    // The loop above also ends when its five seconds pass, so this makes sure the request did
    // reach the server.
    ASSERT_EQ(server.holding(), 1);
    // Twenty polls without a pause take far less than the 300 ms timeout unless one of them
    // blocks.
    for (int i = 0; i < 20; ++i) http.poll();
    EXPECT_FALSE(got.has_value());
    runFrames(http, [&] { return got.has_value(); });
    ASSERT_TRUE(got.has_value());
    // Status 0 stands for no HTTP reply at all; the reason is in the error text.
    EXPECT_EQ(got->status, 0);
    EXPECT_FALSE(got->ok());
    EXPECT_EQ(got->error, "timed out after 300 ms");
    EXPECT_EQ(server.holding(), 1) << "the client gave up, not the server";
}

TEST(HttpClient, TransportFailuresAndRefusedUrlsGiveStatusZeroAndAReason) {
    GarbageServer garbage;
    ClosedPort closed;
    HttpClient http;
    struct Case {
        std::string url;
        HttpHeaders headers;
        // A part of the expected error text. "onnect" leaves the case of the first letter open,
        // and the empty string is found in any text, so for the garbage reply only the check for a
        // non-empty error counts.
        const char* error;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(closed.port()) + "/x", {}, "onnect"},
        {"http://127.0.0.1:" + std::to_string(garbage.port()) + "/x", {}, ""},
        {"http://example.com/settings", {}, "plain http is allowed only to this machine"},
        {"ftp://127.0.0.1/file", {}, "only http and https"},
        {"not a url", {}, "malformed URL"},
        {"https://127.0.0.1/x", {{"X-Evil", "a\r\nHost: elsewhere"}}, "line break"},
    };
    std::vector<std::optional<HttpResponse>> got(std::size(cases));
    // The first two addresses fail on the network; the other four are refused for their URL or, in
    // the last case, for a header value whose line break would begin another header line.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        http.get(cases[i].url, cases[i].headers, [&, i](const HttpResponse& r) { got[i] = r; });
    EXPECT_FALSE(got[2].has_value());  // even a refusal is delivered only by poll()
    runFrames(http, [&] { return http.pending() == 0; });
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].url);
        ASSERT_TRUE(got[i].has_value());
        EXPECT_EQ(got[i]->status, 0);
        EXPECT_FALSE(got[i]->ok());
        EXPECT_FALSE(got[i]->error.empty());
        EXPECT_NE(got[i]->error.find(cases[i].error), std::string::npos) << got[i]->error;
    }
}

TEST(HttpClient, ExpiredOwnerOrCancelDropsTheCallback) {
    TestServer server;
    HttpClient http;
    // The tokens stand for the owners of requests. The test holds the only lasting reference to
    // each, so the client must not keep one alive itself.
    auto closing = std::make_shared<int>(0);
    auto open = std::make_shared<int>(0);
    bool ownerGone = false, ownerGoneToo = false, cancelled = false, ownerLives = false,
         unowned = false;
    http.get(server.url("/ok"), {}, [&](const HttpResponse&) { ownerGone = true; },
             {.timeout = {}, .token = closing});
    auto id = http.get(server.url("/ok"), {}, [&](const HttpResponse&) { cancelled = true; });
    http.get(server.url("/ok"), {}, [&](const HttpResponse&) { ownerGoneToo = true; },
             {.timeout = {}, .token = closing});
    http.get(server.url("/ok"), {}, [&](const HttpResponse&) { ownerLives = true; },
             {.timeout = {}, .token = open});
    http.get(server.url("/ok"), {}, [&](const HttpResponse&) { unowned = true; });
    // Cancelling takes the request out of the pending count at once, but the server still gets to
    // answer it.
    http.cancel(id);
    closing.reset();  // the screen closes before the replies arrive
    // Five requests less the cancelled one. The two whose owner is gone still count until their
    // replies are polled.
    EXPECT_EQ(http.pending(), 4u);
    // Both conditions are needed: the cancelled request is no longer pending, so only the server's
    // count shows that its reply was sent too.
    runFrames(http, [&] { return http.pending() == 0 && server.answered() == 5; });
    ASSERT_EQ(http.pending(), 0u);
    // Every reply came back, so the silent ones were dropped, not lost on the way.
    EXPECT_EQ(server.answered(), 5);
    EXPECT_FALSE(ownerGone);
    EXPECT_FALSE(ownerGoneToo);
    EXPECT_FALSE(cancelled);
    EXPECT_TRUE(ownerLives);
    EXPECT_TRUE(unowned);
}

TEST(HttpClient, DestroyingTheClientCancelsInFlightRequests) {
    TestServer server;
    bool called = false;
    {
        // The inner block ends the client's life while the server and the flag its callbacks would
        // set are still there.
        HttpClient http;
        http.get(server.url("/slow"), {}, [&](const HttpResponse&) { called = true; });
        http.get(server.url("/slow"), {}, [&](const HttpResponse&) { called = true; });
        runFrames(http, [&] { return server.holding() == 2; });
        // Both requests must be in the server's hands before the client goes, or the test would
        // not cover requests in flight.
        ASSERT_EQ(server.holding(), 2);
    }
    // The client is gone while the server still holds both replies: it did not wait for them.
    EXPECT_EQ(server.holding(), 2);
    EXPECT_FALSE(called);
}

}  // namespace zb
