// The automatic player (zolbar_autoplay, run as the developer runs it): the time to solve a
// level, both routes, with the frames it simulated and the frames per second of all its copies
// together; and the frames per second of one copy playing a route back. Level 30 stands for
// the longest level: until it is built, the last story level of the build list is solved in
// its place and the label says so. ZOLBAR_BENCH_LEVEL names another level for that case.
// Run from the source tree: `build/zolbar_bench --benchmark_filter=Autoplay`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

namespace {

struct Run {
    int status = -1;
    std::string out;
    double seconds = 0;
};

Run autoplay(const std::string& args) {
    const std::string cmd = std::string(ZOLBAR_AUTOPLAY_PATH) + " " + args + " 2>/dev/null";
    Run r;
    const auto start = std::chrono::steady_clock::now();
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) r.out += buf;
        r.status = pclose(p);
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return r;
}

// The build list's story level `n`, or the last one built before it (never a tap-to-fly one,
// unless `n` is one).
int levelOrLastBuilt(int n) {
    std::ifstream in("assets/scenes/build.json");
    const auto build = nlohmann::json::parse(in, nullptr, false);
    if (!build.is_object()) return -1;
    const auto& scenes = build["scenes"];
    for (int level = n; level >= 1; --level) {
        if (level >= static_cast<int>(scenes.size()) || !scenes[static_cast<size_t>(level)].is_string()) continue;
        if (level != n && level % 10 == 0) continue;  // 10 and 20 fly: no stand-in for a runner's level
        return level;
    }
    return -1;
}

void solve(benchmark::State& state, int wanted) {
    if (const char* e = std::getenv("ZOLBAR_BENCH_LEVEL"); e && wanted == 30) wanted = std::atoi(e);
    const int level = levelOrLastBuilt(wanted);
    if (level < 0) {
        state.SkipWithError("no story level is built");
        return;
    }
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "zolbar-autoplay-bench";
    double frames = 0, seconds = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        const Run r = autoplay("--out " + out.string() + " " + std::to_string(level));
        std::smatch m;
        if (r.status != 0 || !std::regex_search(r.out, m, std::regex(R"(, (\d+) frames simulated)"))) {
            state.SkipWithError(("the player did not solve level " + std::to_string(level) + ": " + r.out).c_str());
            break;
        }
        frames += std::stod(m[1]);
        seconds += r.seconds;
        state.SetIterationTime(r.seconds);
    }
    std::filesystem::remove_all(out);
    state.counters["frames_simulated"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["frames_per_s"] = seconds > 0 ? frames / seconds : 0;
    state.SetLabel(level == wanted ? "level " + std::to_string(level)
                                   : "level " + std::to_string(wanted) + " is not built: level " +
                                         std::to_string(level) + " instead");
}

void BM_AutoplaySolveLevel10(benchmark::State& state) { solve(state, 10); }
void BM_AutoplaySolveLevel30(benchmark::State& state) { solve(state, 30); }
BENCHMARK(BM_AutoplaySolveLevel10)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK(BM_AutoplaySolveLevel30)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// One copy of the game, headless, playing level 9's finishing route back (the player's check).
void BM_AutoplayHeadlessFrames(benchmark::State& state) {
    double frames = 0, seconds = 0;
    for (auto _ : state) {
        const Run r = autoplay("--check tests/replays/level9-finish.jsonl 9");
        std::smatch m;
        if (!std::regex_search(r.out, m, std::regex(R"(at frame (\d+))"))) {
            state.SkipWithError(("the check did not run: " + r.out).c_str());
            break;
        }
        frames += std::stod(m[1]);
        seconds += r.seconds;
        state.SetIterationTime(r.seconds);
    }
    state.counters["frames_per_s"] = seconds > 0 ? frames / seconds : 0;
}
BENCHMARK(BM_AutoplayHeadlessFrames)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
