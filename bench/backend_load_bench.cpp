// The game's own backend under load on loopback: 200 clients signing in, reading inventories and
// reading a leaderboard side by side (calls per second and the 99th-percentile latency of each),
// and the game's frame time while 50 of its calls are in flight.
//   ZOLBAR_LOAD_SECONDS=N  how long the clients run (default 60)
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "backend.hpp"
#include "platform/engine.hpp"
#include "platform/http_client.hpp"
#include "platform/playfab_client.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

// Takes its samples by value, so sorting leaves the caller's order alone. The index is p times the
// count, rounded down and held to the last element: 10 samples at 0.99 give 9.9, so index 9, the
// largest, and 4 samples at 0.5 give index 2, the upper of the two middle ones. No samples give 0.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void BM_BackendUnderLoad(benchmark::State& state) {
    const int clients = 200;
    const char* env = std::getenv("ZOLBAR_LOAD_SECONDS");
    const double seconds = env ? std::atof(env) : 60;
    zb::server::BackendConfig config;
    config.requestsPerWindow = 1 << 30;  // the load is the point here, not the throttle
    config.connectionsPerAddress = 1 << 20;  // the clients share one address
    zb::server::Backend backend(config, ":memory:");
    backend.start();
    const std::string host = "127.0.0.1";
    const int port = std::stoi(backend.url().substr(backend.url().rfind(':') + 1));
    std::vector<double> latency[3];  // login, inventory, leaderboard (ms)
    std::mutex m;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c] {
                httplib::Client http(host, port);
                http.set_keep_alive(true);
                std::string ticket;
                std::vector<double> mine[3];
                for (int op = 0; !stop; op = (op + 1) % 3) {
                    auto t0 = Clock::now();
                    if (op == 0 || ticket.empty()) {
                        json body = {{"TitleId", "ZOLB"}, {"CustomId", "load-" + std::to_string(c)}, {"CreateAccount", true}};
                        auto r = http.Post("/Client/LoginWithCustomID", body.dump(), "application/json");
                        if (r && r->status == 200) ticket = json::parse(r->body)["data"]["SessionTicket"];
                        op = 0;
                    } else {
                        httplib::Headers h = {{"X-Authorization", ticket}};
                        if (op == 1) {
                            http.Post("/Client/GetUserInventory", h, "{}", "application/json");
                        } else {
                            http.Post("/Client/GetLeaderboard", h, R"({"StatisticName":"TotalPoints","MaxResultsCount":10})",
                                      "application/json");
                        }
                    }
                    mine[op].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                }
                std::lock_guard lock(m);
                for (int i = 0; i < 3; ++i) latency[i].insert(latency[i].end(), mine[i].begin(), mine[i].end());
            });
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        stop = true;
        for (auto& t : threads) t.join();
    }
    const char* names[] = {"login", "inventory", "leaderboard"};
    for (int i = 0; i < 3; ++i) {
        state.counters[std::string(names[i]) + "_per_s"] = static_cast<double>(latency[i].size()) / seconds;
        state.counters[std::string(names[i]) + "_p99_ms"] = percentile(latency[i], 0.99);
    }
    backend.stop();
}
BENCHMARK(BM_BackendUnderLoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Replies held back a second, so that fifty calls stay in flight while frames run.
void BM_FrameWith50CallsInFlight(benchmark::State& state) {
    zb::server::BackendConfig config;
    config.faults.delayMs = 1000;
    config.connectionsPerAddress = 64;  // the fifty calls come from one address
    zb::server::Backend backend(config, ":memory:");
    backend.start();
    zb::Engine engine;
    auto client = zb::playfab::installPlayFab(engine, {"ZOLB", backend.url(), "", std::chrono::milliseconds(5000)});
    std::vector<double> frames;
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i)
            client->LoginWithCustomID({"in-flight-" + std::to_string(i), true, {}}, nullptr, nullptr);
        for (int f = 0; f < 60; ++f) {
            auto t0 = Clock::now();
            engine.frame(1.0f / 60);
            frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        state.counters["in_flight_at_end"] = static_cast<double>(client->pending());
    }
    state.counters["frame_median_ms"] = percentile(frames, 0.5);
    state.counters["frame_p99_ms"] = percentile(frames, 0.99);
    backend.stop();
}
BENCHMARK(BM_FrameWith50CallsInFlight)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
