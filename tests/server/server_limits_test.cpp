// What keeps the backend program answering while someone tries to stop it: bodies that end at
// the cap however they are sent, calls counted by address rather than by a header, wrong
// passwords that lock the account, password hashing that holds up no other call, and slow
// connections that hold no worker and only their address's share of places.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "backend.hpp"
#include "password.hpp"
#include "rate_limit.hpp"
#include "server/raw_http.hpp"
#include "server/server_process.hpp"

namespace zb {
namespace {

using nlohmann::json;

std::string settingsFile(const test::TempDir& dir, const json& settings) {
    const std::string file = dir.file("settings.json");
    std::ofstream(file) << settings.dump();
    return file;
}

// A clock the test steps by hand, for the backend's time-outs and windows.
struct SteppedClock {
    std::shared_ptr<std::atomic<long long>> ms = std::make_shared<std::atomic<long long>>(1000000);
    std::function<std::chrono::steady_clock::time_point()> fn() const {
        return [ms = ms] { return std::chrono::steady_clock::time_point(std::chrono::milliseconds(ms->load())); };
    }
    void step(std::chrono::milliseconds d) const { *ms += d.count(); }
};

void expectServiceError(const test::RawReply& r, int status) {
    EXPECT_EQ(r.status, status);
    const json j = r.json();
    ASSERT_TRUE(j.is_object()) << r.body;
    EXPECT_EQ(j.value("code", 0), status);
    EXPECT_TRUE(j.contains("error") && j.contains("errorCode") && j.contains("errorMessage")) << r.body;
}

TEST(ServerLimits, EveryBodyStopsAtTheCapHoweverItIsSent) {
    test::ServerProcess server;
    ASSERT_GT(server.port(), 0) << server.err();
    const std::string block(64 * 1024, 'x');
    const std::size_t total = 48u << 20;
    struct Case {
        const char* name;
        std::string head;
        std::function<std::string(std::size_t& sent)> next;
    };
    const std::string post = "POST /Client/LoginWithCustomID HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
    const Case cases[] = {
        {"chunked", post + "Transfer-Encoding: chunked\r\n\r\n",
         [&](std::size_t& sent) { return sent < total ? (sent += block.size(), "10000\r\n" + block + "\r\n") : std::string(); }},
        {"without a length", post + "\r\n",
         [&](std::size_t& sent) { return sent < total ? (sent += block.size(), block) : std::string(); }},
        {"with a length past the cap", post + "Content-Length: " + std::to_string(total) + "\r\n\r\n",
         [&](std::size_t& sent) { return sent < total ? (sent += block.size(), block) : std::string(); }},
    };
    EXPECT_EQ(test::apiCall(server.port(), "/Client/LoginWithCustomID",
                            {{"TitleId", "ZOLB"}, {"CustomId", "warm"}, {"CreateAccount", true}})
                  .status,
              200);
    const long before = server.residentKb();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t sent = 0;
        const int fd = test::connectFrom(server.port());
        const test::RawReply r = test::rawExchange(fd, c.head, [&] { return c.next(sent); });
        ::close(fd);
        expectServiceError(r, 413);
        EXPECT_LT(sent, total);  // the server stopped taking the body
    }
    // Nothing the bodies sent stayed with the server.
    EXPECT_LT(server.residentKb() - before, 16 * 1024);
    // A path with no route answers in the same format.
    const int fd = test::connectFrom(server.port());
    expectServiceError(test::rawExchange(fd, "GET /no/such/path HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"), 404);
    ::close(fd);
}

TEST(ServerLimits, CallsAreCountedByAddressWhateverHeaderTheyCarry) {
    test::TempDir tmp;
    test::ServerProcess server({"--settings", settingsFile(tmp, {{"requestsPerWindow", 20}})});
    ASSERT_GT(server.port(), 0) << server.err();
    auto inventory = [&](const std::string& from, int i) {
        return test::apiCall(server.port(), "/Client/GetUserInventory", json::object(), from,
                             "made-up-" + std::to_string(i) + "-" + server::randomHex(8));
    };
    for (int i = 0; i < 20; ++i) ASSERT_EQ(inventory("127.0.0.1", i).status, 401) << i;
    const test::RawReply r = inventory("127.0.0.1", 20);
    expectServiceError(r, 429);
    EXPECT_EQ(r.json().value("errorCode", 0), 1199);
    EXPECT_GT(std::stoi(r.headers.count("retry-after") ? r.headers.at("retry-after") : "0"), 0);
    EXPECT_EQ(inventory("127.0.0.2", 0).status, 401);  // another address counts apart
    // The other endpoints count the same way: asking for Facebook codes here.
    for (int i = 1; i < 20; ++i) {
        const int fd = test::connectFrom(server.port(), "127.0.0.2");
        ASSERT_EQ(test::rawExchange(fd, "POST /v2.6/device/login?access_token=1%7C2 HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n").status, 400) << i;
        ::close(fd);
    }
    const int fd = test::connectFrom(server.port(), "127.0.0.2");
    expectServiceError(test::rawExchange(fd, "POST /v2.6/device/login HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n"), 429);
    ::close(fd);
}

TEST(ServerLimits, WrongPasswordsLockTheAccountAndTheAddressThatGuesses) {
    test::TempDir tmp;
    test::ServerProcess server(
        {"--settings", settingsFile(tmp, {{"signInFailuresPerAccount", 5}, {"signInFailuresPerAddress", 8}})});
    ASSERT_GT(server.port(), 0) << server.err();
    const int port = server.port();
    const std::string ticket =
        test::apiCall(port, "/Client/LoginWithCustomID", {{"TitleId", "ZOLB"}, {"CustomId", "mira"}, {"CreateAccount", true}},
                      "127.0.0.3")
            .json()["data"]["SessionTicket"];
    ASSERT_EQ(test::apiCall(port, "/Client/AddUsernamePassword",
                            {{"Username", "mira"}, {"Email", "mira@example.org"}, {"Password", "right-one"}}, "127.0.0.3", ticket)
                  .status,
              200);
    auto login = [&](const std::string& from, const std::string& email, const std::string& password) {
        return test::apiCall(port, "/Client/LoginWithEmailAddress",
                             {{"TitleId", "ZOLB"}, {"Email", email}, {"Password", password}}, from);
    };
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(login("127.0.0.4", "Mira@example.org", "wrong-" + std::to_string(i)).json().value("errorCode", 0), 1142);
    // Locked: even the right password, from anywhere, waits for the window.
    const test::RawReply locked = login("127.0.0.5", "mira@example.org", "right-one");
    expectServiceError(locked, 429);
    EXPECT_TRUE(locked.headers.count("retry-after"));
    // Another account is not locked, but an address that guesses at many accounts is.
    EXPECT_EQ(login("127.0.0.4", "nobody-0@example.org", "whatever1").json().value("errorCode", 0), 1001);
    EXPECT_EQ(login("127.0.0.4", "nobody-1@example.org", "whatever1").json().value("errorCode", 0), 1001);
    EXPECT_EQ(login("127.0.0.4", "nobody-2@example.org", "whatever1").json().value("errorCode", 0), 1001);
    expectServiceError(login("127.0.0.4", "nobody-3@example.org", "whatever1"), 429);
    EXPECT_EQ(login("127.0.0.6", "nobody-3@example.org", "whatever1").json().value("errorCode", 0), 1001);
}

TEST(ServerLimits, HashingPasswordsHoldsUpNoOtherCall) {
    test::ServerProcess server;
    ASSERT_GT(server.port(), 0) << server.err();
    const int port = server.port();
    const std::string ticket =
        test::apiCall(port, "/Client/LoginWithCustomID", {{"TitleId", "ZOLB"}, {"CustomId", "mira"}, {"CreateAccount", true}})
            .json()["data"]["SessionTicket"];
    ASSERT_EQ(test::apiCall(port, "/Client/AddUsernamePassword",
                            {{"Username", "mira"}, {"Email", "mira@example.org"}, {"Password", "right-one"}}, "127.0.0.1",
                            ticket)
                  .status,
              200);
    // A burst of sign-ins, each a password hash, and then an ordinary call.
    const std::string login = json{{"TitleId", "ZOLB"}, {"Email", "mira@example.org"}, {"Password", "right-one"}}.dump();
    auto request = [](const std::string& path, const std::string& body, const std::string& auth) {
        return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n" +
               (auth.empty() ? "" : "X-Authorization: " + auth + "\r\n") + "Content-Length: " + std::to_string(body.size()) +
               "\r\n\r\n" + body;
    };
    constexpr int kLogins = 8;
    std::vector<int> fds;
    for (int i = 0; i < kLogins; ++i) {
        fds.push_back(test::connectFrom(port));
        const std::string r = request("/Client/LoginWithEmailAddress", login, "");
        ASSERT_EQ(::send(fds.back(), r.data(), r.size(), MSG_NOSIGNAL), static_cast<ssize_t>(r.size()));
    }
    const int other = test::connectFrom(port);
    const test::RawReply inventory = test::rawExchange(other, request("/Client/GetUserInventory", "{}", ticket));
    EXPECT_EQ(inventory.status, 200);
    // The ordinary call was answered while every sign-in was still hashing.
    int answeredBefore = 0;
    for (int fd : fds) {
        pollfd p{fd, POLLIN, 0};
        answeredBefore += ::poll(&p, 1, 0) > 0;
    }
    EXPECT_EQ(answeredBefore, 0);
    for (int fd : fds) {
        EXPECT_EQ(test::rawExchange(fd, "").status, 200);
        ::close(fd);
    }
    ::close(other);
}

TEST(ServerLimits, SlowConnectionsHoldNoWorkerAndOneAddressOnlyItsShare) {
    test::TempDir tmp;
    test::ServerProcess server({"--settings", settingsFile(tmp, {{"connectionsPerAddress", 16}})});
    ASSERT_GT(server.port(), 0) << server.err();
    const int port = server.port();
    // 64 connections that never finish their head: the ones past the address's share are
    // told so at once.
    std::vector<int> slow;
    int refused = 0;
    for (int i = 0; i < 64; ++i) {
        const int fd = test::connectFrom(port);
        ASSERT_GE(fd, 0);
        const std::string part = "POST /Client/GetUserInventory HTTP/1.1\r\nHost: x\r\n";
        ::send(fd, part.data(), part.size(), MSG_NOSIGNAL);
        slow.push_back(fd);
    }
    // Which ones are past the share depends on the order they are taken in: the count does not.
    std::vector<pollfd> waiting;
    for (int fd : slow) waiting.push_back({fd, POLLIN, 0});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (refused < 48 && std::chrono::steady_clock::now() < until) {
        if (::poll(waiting.data(), waiting.size(), 10) <= 0) continue;
        for (pollfd& p : waiting)
            if (p.fd >= 0 && (p.revents & POLLIN)) {
                refused += test::rawExchange(p.fd, "", {}, std::chrono::milliseconds(500)).status == 429;
                p.fd = -1;
            }
    }
    EXPECT_EQ(refused, 48);
    // Another player's call is answered at once.
    const test::RawReply r = test::apiCall(port, "/Client/LoginWithCustomID",
                                           {{"TitleId", "ZOLB"}, {"CustomId", "other"}, {"CreateAccount", true}}, "127.0.0.2");
    EXPECT_EQ(r.status, 200);
    for (int fd : slow) ::close(fd);
}

// The time-out itself, on a clock the test steps: a request that has not arrived whole when
// its time is up is answered 408 and its place is free again.
TEST(ServerLimits, ARequestThatDoesNotArriveInTimeIsAnsweredAndItsPlaceFreed) {
    SteppedClock clock;
    server::BackendConfig config;
    config.connectionsPerAddress = 2;
    config.requestDeadline = std::chrono::milliseconds(10000);
    config.clock = clock.fn();
    server::Backend backend(config, ":memory:");
    const int port = backend.start();
    ASSERT_GT(port, 0);
    const std::string part = "POST /Client/GetUserInventory HTTP/1.1\r\nHost: x\r\n";
    std::vector<int> slow;
    for (int i = 0; i < 3; ++i) {
        slow.push_back(test::connectFrom(port));
        ::send(slow.back(), part.data(), part.size(), MSG_NOSIGNAL);
    }
    // Two hold the address's places, the third is told so at once.
    int refused = -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (int i = 0; refused < 0 && std::chrono::steady_clock::now() < until; i = (i + 1) % 3) {
        pollfd p{slow[static_cast<std::size_t>(i)], POLLIN, 0};
        if (::poll(&p, 1, 10) > 0) refused = i;
    }
    ASSERT_GE(refused, 0);
    expectServiceError(test::rawExchange(slow[static_cast<std::size_t>(refused)], ""), 429);
    clock.step(std::chrono::milliseconds(10001));
    for (int i = 0; i < 3; ++i) {
        if (i != refused) expectServiceError(test::rawExchange(slow[static_cast<std::size_t>(i)], "", {}, std::chrono::milliseconds(3000)), 408);
        ::close(slow[static_cast<std::size_t>(i)]);
    }
    const json guest = {{"TitleId", "ZOLB"}, {"CustomId", "g"}, {"CreateAccount", true}};
    EXPECT_EQ(test::apiCall(port, "/Client/LoginWithCustomID", guest).status, 200);
}

// A client that writes its whole body before it reads, slowly (a busy phone), still gets the
// refusal: the server drops what it goes on sending instead of leaving it unread, and closing a
// connection with unread bytes would reset it and cut the reply.
TEST(ServerLimits, ASlowSenderPastTheCapStillGetsItsRefusal) {
    SteppedClock clock;
    server::BackendConfig config;
    config.clock = clock.fn();
    server::Backend backend(config, ":memory:");
    const int port = backend.start();
    ASSERT_GT(port, 0);
    const int fd = test::connectFrom(port);
    const std::string block(64 * 1024, ' ');
    const std::string head = "POST /Client/LoginWithCustomID HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                             "Content-Length: " + std::to_string(6 * block.size()) + "\r\n\r\n";
    ASSERT_EQ(::send(fd, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(::send(fd, block.data(), block.size(), MSG_NOSIGNAL), static_cast<ssize_t>(block.size()));
        clock.step(std::chrono::milliseconds(600));
        // The server looks at its connections' times every few milliseconds: a reset now is the fault.
        pollfd p{fd, 0, 0};
        ASSERT_EQ(::poll(&p, 1, 150), 0) << "the connection was reset";
    }
    expectServiceError(test::rawExchange(fd, ""), 413);
    ::close(fd);
}

TEST(RateLimiter, CountsInWindowsForgetsPassedOnesAndStaysUnderItsCap) {
    SteppedClock clock;
    server::RateLimiter limiter(3, std::chrono::seconds(60), 1000, clock.fn());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.hit("a"), 0);
    EXPECT_EQ(limiter.wait("a"), 60);
    EXPECT_EQ(limiter.hit("a"), 60);
    clock.step(std::chrono::seconds(30));
    EXPECT_EQ(limiter.wait("a"), 30);
    EXPECT_EQ(limiter.wait("b"), 0);
    clock.step(std::chrono::seconds(30));
    EXPECT_EQ(limiter.hit("a"), 0);  // a new window

    // 40,000 keys, as a flood of made-up callers would bring, never hold more than the cap...
    for (int i = 0; i < 40000; ++i) {
        limiter.hit("k" + std::to_string(i));
        ASSERT_LE(limiter.size(), 1000u) << i;
    }
    // ...and once their window has passed, the next count forgets them.
    clock.step(std::chrono::seconds(61));
    limiter.hit("a");
    EXPECT_EQ(limiter.size(), 1u);
}

}  // namespace
}  // namespace zb
