// The game's own backend under attack on loopback: 200 honest players (each from an address of
// its own) signing in and then reading their inventory and data, posting a statistic and reading
// a leaderboard with a short pause between calls, first alone, then beside 50 attackers (each from
// an address of its own) that send endless chunked bodies, hold slow connections, burst wrong
// passwords at one account and call with made-up session tickets. Reported: the honest calls'
// median and 99th-percentile latency and their calls per second in both runs, their ratio, and
// what the attackers got back. The backend keeps its shipped limits.
//   ZOLBAR_LOAD_SECONDS=N  how long each run lasts (default 20)
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "backend.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr int kHonest = 200;
constexpr int kAttackers = 50;
constexpr auto kThink = std::chrono::milliseconds(200);  // a player's pause between two calls

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

std::string address(int net, int i) { return "127.0." + std::to_string(net) + "." + std::to_string(i + 1); }

int connectFrom(int port, const std::string& from) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in local{}, to{};
    local.sin_family = to.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    timeval tv{15, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

struct Reply {
    int status = 0;
    json body;
};

// One call on a connection of its own; the backend answers and closes.
Reply call(int port, const std::string& from, const std::string& path, const json& body, const std::string& ticket = "") {
    Reply r;
    const int fd = connectFrom(port, from);
    if (fd < 0) return r;
    const std::string text = body.dump();
    std::string req = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
    if (!ticket.empty()) req += "X-Authorization: " + ticket + "\r\n";
    req += "Content-Length: " + std::to_string(text.size()) + "\r\n\r\n" + text;
    if (::send(fd, req.data(), req.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(req.size())) {
        std::string in;
        char buf[16384];
        for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) in.append(buf, static_cast<std::size_t>(n));
        if (in.rfind("HTTP/1.1 ", 0) == 0) {
            r.status = std::atoi(in.c_str() + 9);
            const std::size_t head = in.find("\r\n\r\n");
            if (head != std::string::npos) r.body = json::parse(in.substr(head + 4), nullptr, false);
        }
    }
    ::close(fd);
    return r;
}

struct Honest {
    std::vector<double> latencyMs;
    long ok = 0, failed = 0;
};

// One player: a device sign-in, then the calls of a session, one after another.
void honestPlayer(int port, int index, const std::atomic<bool>& stop, Honest& out) {
    const std::string from = address(1, index);
    std::string ticket;
    auto timed = [&](const std::string& path, const json& body) {
        const auto t0 = Clock::now();
        Reply r = call(port, from, path, body, ticket);
        out.latencyMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        (r.status == 200 ? out.ok : out.failed)++;
        return r;
    };
    for (int op = 0; !stop; op = (op + 1) % 5) {
        if (ticket.empty() || op == 0) {
            Reply r = timed("/Client/LoginWithAndroidDeviceID", {{"TitleId", "ZOLB"},
                                                                 {"AndroidDeviceId", "bench-device-" + std::to_string(index)},
                                                                 {"CreateAccount", true}});
            if (r.status == 200) ticket = r.body["data"]["SessionTicket"];
            op = 0;
        } else if (op == 1) {
            timed("/Client/GetUserInventory", json::object());
        } else if (op == 2) {
            timed("/Client/GetUserData", {{"Keys", {"current_level"}}});
        } else if (op == 3) {
            timed("/Client/UpdatePlayerStatistics",
                  {{"Statistics", {{{"StatisticName", "best_time"}, {"Value", 1000 + index}}}}});
        } else {
            timed("/Client/GetLeaderboard", {{"StatisticName", "best_time"}, {"MaxResultsCount", 7}});
        }
        std::this_thread::sleep_for(kThink);
    }
}

struct Attacks {
    std::atomic<long> sent{0};
    std::map<int, long> statuses;  // what the attackers' calls got back
    std::mutex m;
    void got(int status) {
        std::lock_guard lock(m);
        ++statuses[status];
    }
};

// Sends a body in chunks until the server answers (or 300 MB have gone).
void chunkedAttacker(int port, const std::string& from, const std::atomic<bool>& stop, Attacks& out) {
    const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
    while (!stop) {
        const int fd = connectFrom(port, from);
        if (fd < 0) continue;
        const std::string head = "POST /Client/LoginWithCustomID HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                                 "Transfer-Encoding: chunked\r\n\r\n";
        ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
        std::string in;
        for (std::size_t sent = 0; !stop && sent < (300u << 20);) {
            pollfd p{fd, POLLIN | POLLOUT, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            if (p.revents & POLLIN) {
                char buf[4096];
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n > 0) in.append(buf, static_cast<std::size_t>(n));
                break;
            }
            const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n <= 0 && errno != EAGAIN) break;
            if (n > 0) sent += static_cast<std::size_t>(n);
        }
        ++out.sent;
        out.got(in.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(in.c_str() + 9) : 0);
        ::close(fd);
    }
}

// Keeps as many connections open as it may, each creeping through its head a byte at a time.
void slowAttacker(int port, const std::string& from, const std::atomic<bool>& stop, Attacks& out) {
    const std::string head = "POST /Client/GetUserInventory HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: ";
    struct Slow {
        int fd;
        std::size_t at;
    };
    std::vector<Slow> open;
    while (!stop) {
        while (open.size() < 64) {
            const int fd = connectFrom(port, from);
            if (fd < 0) break;
            open.push_back({fd, 0});
            ++out.sent;
        }
        for (auto it = open.begin(); it != open.end();) {
            char buf[512];
            const ssize_t n = ::recv(it->fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n == 0 || (n > 0) || (n < 0 && errno != EAGAIN)) {
                out.got(n > 0 && std::string(buf, 9) == "HTTP/1.1 " ? std::atoi(buf + 9) : 0);
                ::close(it->fd);
                it = open.erase(it);
                continue;
            }
            const char byte = it->at < head.size() ? head[it->at] : 'x';
            ++it->at;
            ::send(it->fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            ++it;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    for (auto& s : open) ::close(s.fd);
}

void passwordAttacker(int port, const std::string& from, const std::atomic<bool>& stop, Attacks& out) {
    std::mt19937 rng(std::hash<std::string>{}(from));
    while (!stop) {
        Reply r = call(port, from, "/Client/LoginWithEmailAddress",
                       {{"TitleId", "ZOLB"}, {"Email", "victim@example.org"}, {"Password", "guess-" + std::to_string(rng())}});
        ++out.sent;
        out.got(r.status);
    }
}

void headerAttacker(int port, const std::string& from, const std::atomic<bool>& stop, Attacks& out) {
    std::mt19937 rng(std::hash<std::string>{}(from));
    while (!stop) {
        Reply r = call(port, from, "/Client/GetUserInventory", json::object(),
                       "VICTIM-" + std::to_string(rng()) + std::to_string(rng()));
        ++out.sent;
        out.got(r.status);
    }
}

struct Run {
    std::vector<double> latencyMs;
    long ok = 0, failed = 0;
    double seconds = 0;
};

Run runPlayers(bool hostile, double seconds, Attacks& attacks) {
    zb::server::Backend backend({}, ":memory:");
    const int port = backend.start();
    // The account the password attackers aim at, made by its owner beforehand.
    Reply owner = call(port, address(3, 0), "/Client/LoginWithCustomID",
                       {{"TitleId", "ZOLB"}, {"CustomId", "victim"}, {"CreateAccount", true}});
    call(port, address(3, 0), "/Client/AddUsernamePassword",
         {{"Username", "victim"}, {"Email", "victim@example.org"}, {"Password", "the-real-one"}},
         owner.body["data"].value("SessionTicket", ""));

    std::atomic<bool> stop{false};
    std::vector<Honest> honest(kHonest);
    std::vector<std::thread> threads;
    if (hostile) {
        for (int a = 0; a < kAttackers; ++a) {
            const std::string from = address(2, a);
            switch (a % 4) {
                case 0: threads.emplace_back(chunkedAttacker, port, from, std::cref(stop), std::ref(attacks)); break;
                case 1: threads.emplace_back(slowAttacker, port, from, std::cref(stop), std::ref(attacks)); break;
                case 2: threads.emplace_back(passwordAttacker, port, from, std::cref(stop), std::ref(attacks)); break;
                default: threads.emplace_back(headerAttacker, port, from, std::cref(stop), std::ref(attacks)); break;
            }
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));  // the attack is under way first
    }
    const auto start = Clock::now();
    std::vector<std::thread> players;
    for (int c = 0; c < kHonest; ++c)
        players.emplace_back(honestPlayer, port, c, std::cref(stop), std::ref(honest[static_cast<std::size_t>(c)]));
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (auto& t : players) t.join();
    Run run;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (auto& t : threads) t.join();
    for (const Honest& h : honest) {
        run.latencyMs.insert(run.latencyMs.end(), h.latencyMs.begin(), h.latencyMs.end());
        run.ok += h.ok;
        run.failed += h.failed;
    }
    backend.stop();
    return run;
}

void BM_BackendUnderAttack(benchmark::State& state) {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    const char* env = std::getenv("ZOLBAR_LOAD_SECONDS");
    const double seconds = env ? std::atof(env) : 20;
    Attacks none, attacks;
    Run quiet, hostile;
    for (auto _ : state) {
        quiet = runPlayers(false, seconds, none);
        hostile = runPlayers(true, seconds, attacks);
    }
    const double quietP99 = percentile(quiet.latencyMs, 0.99), hostileP99 = percentile(hostile.latencyMs, 0.99);
    state.counters["quiet_p50_ms"] = percentile(quiet.latencyMs, 0.5);
    state.counters["quiet_p99_ms"] = quietP99;
    state.counters["quiet_calls_per_s"] = static_cast<double>(quiet.ok) / quiet.seconds;
    state.counters["quiet_failed"] = static_cast<double>(quiet.failed);
    state.counters["attacked_p50_ms"] = percentile(hostile.latencyMs, 0.5);
    state.counters["attacked_p99_ms"] = hostileP99;
    state.counters["attacked_calls_per_s"] = static_cast<double>(hostile.ok) / hostile.seconds;
    state.counters["attacked_failed"] = static_cast<double>(hostile.failed);
    state.counters["p99_ratio"] = quietP99 > 0 ? hostileP99 / quietP99 : 0;
    state.counters["attacks"] = static_cast<double>(attacks.sent.load());
    for (const auto& [status, n] : attacks.statuses)
        state.counters["attacks_answered_" + std::to_string(status)] = static_cast<double>(n);
}
BENCHMARK(BM_BackendUnderAttack)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
