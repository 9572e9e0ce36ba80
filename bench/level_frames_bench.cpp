// Every story level in a window, as the player sees it (run under Xvfb with a screen as large as
// the size asked for): its finishing replay played to its end, unpaced (vsync off), at 2400x1080
// and at 2560x1440. Reports each level's median, 99th-percentile and slowest frame (update, draw
// and present) with the frame it was; then the level paused at that slowest frame: the CPU a
// second of it costs when paced at 60 fps and how many of its frames drew anything new.
// bench/level_frames.sh runs them all and prints one table. The first 60 frames are left out of
// the frame figures (they rasterise the level's pictures). ZOLBAR_BENCH_FRAMES=FROM,COUNT draws
// only those frames (the run gets there undrawn), for a profile of a stretch of a level;
// ZOLBAR_BENCH_PAUSE=FRAME pauses there instead (none: no pause); ZOLBAR_BENCH_SLOW=MS prints
// each frame slower than that.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_session.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/log.hpp"
#include "platform/window_runner.hpp"

namespace {

constexpr int kWarmFrames = 60;
constexpr int kAfterLastInput = 60;
constexpr int kPausedFrames = 420;  // seven seconds paused; what was fading settles in the first two
constexpr int kPausedSettle = 120;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

bool tapToFly(int level) { return level == 10 || level == 20; }

std::string replayOf(int level) { return "tests/replays/level" + std::to_string(level) + "-finish.jsonl"; }

long lastFrame(const std::string& replay) {
    std::ifstream in(replay);
    long last = 0;
    for (std::string line; std::getline(in, line);) {
        auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object()) last = std::max(last, event.value("frame", 0L));
    }
    return last;
}

zb::app::RunOptions optionsFor(int level, int width, int height) {
    zb::app::RunOptions o;
    o.scene = std::to_string(level);
    o.width = width;
    o.height = height;
    o.inputFile = replayOf(level);
    // The story routes were found with seed 3, the tap-to-fly ones with the default seed.
    if (!tapToFly(level)) o.seed = 3;
    // A store of this process's own: the levels may be measured side by side.
    const auto prefs = std::filesystem::temp_directory_path() /
                       ("zolbar-level-frames-" + std::to_string(getpid()) + "-" + std::to_string(level) + ".sqlite");
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(prefs.string() + end);
    o.prefsFile = prefs.string();
    return o;
}

// A level run in a window of its own; frames are stepped by hand so each can be timed.
struct WindowedLevel {
    zb::app::GameSession session;
    zb::Graphics& graphics;
    zb::WindowRunner runner;
    bool ok = false;
    std::string error;
    std::vector<std::pair<std::string, bool>> keys;  // pressed at the start of the next frame

    WindowedLevel(const zb::app::RunOptions& o, const zb::WindowOptions& w)
        : session(o), graphics(zb::Graphics::of(session.engine())), runner(w, graphics.images(), graphics.texts()) {
        if (!runner.open()) {
            error = "no display (run under xvfb-run with a screen this large)";
            return;
        }
        if (!session.start(error)) return;
        session.setLiveInput([this](zb::InputState& in) {
            runner.flushInput(in);
            for (auto& [key, down] : keys) in.onKey(key, down);
            keys.clear();
        });
        ok = true;
    }
    ~WindowedLevel() {
        graphics.setRenderer(nullptr);
        session.setLiveInput(nullptr);
    }
    void draw(bool on) { graphics.setRenderer(on ? runner.renderer() : nullptr); }
    // One frame as the window runs it: a frame that drew nothing new is not presented.
    bool step() {
        runner.renderer()->keepFrame();
        session.frame(zb::app::kHeadlessStep);
        const bool drawn = runner.renderer()->frameDrawn();
        if (drawn) {
            SDL_RenderPresent(runner.sdlRenderer());
            graphics.texts().endFrame();
        }
        return drawn;
    }
};

void BM_LevelFrames(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    zb::log::setStderrEnabled(false);
    const int level = int(state.range(0)), width = int(state.range(1)), height = int(state.range(2));
    zb::WindowOptions w;
    w.width = width;
    w.height = height;
    w.vsync = false;
    const long frames = lastFrame(replayOf(level)) + kAfterLastInput;
    const char* slow = std::getenv("ZOLBAR_BENCH_SLOW");
    const double slowMs = slow ? std::atof(slow) : 0;
    for (auto _ : state) {
        std::vector<double> wall, cpu;
        long slowest = 0;
        long from = 0, to = frames;
        if (const char* range = std::getenv("ZOLBAR_BENCH_FRAMES")) {
            from = std::atol(range);
            if (const char* comma = std::strchr(range, ',')) to = std::min(to, from + std::atol(comma + 1));
        }
        {
            WindowedLevel run(optionsFor(level, width, height), w);
            if (!run.ok) {
                state.SkipWithError(run.error.c_str());
                return;
            }
            double slowestMs = -1;
            for (long f = 0; f < from; ++f) run.step();
            run.draw(true);
            for (long f = from; f < to; ++f) {
                const auto a = Clock::now();
                const double c = threadCpuMs();
                run.step();
                const double t = std::chrono::duration<double, std::milli>(Clock::now() - a).count();
                if (f < from + kWarmFrames && from == 0) continue;
                wall.push_back(t);
                if (slowMs > 0 && t > slowMs) std::fprintf(stderr, "level %d frame %ld: %.1f ms\n", level, f, t);
                cpu.push_back(threadCpuMs() - c);
                // The level is paused where it is slowest, but not at its end (no pause button).
                if (t > slowestMs && f + kAfterLastInput + kPausedFrames < frames) slowestMs = t, slowest = f;
            }
        }
        // The same run again up to its slowest frame without drawing (the game's state does not
        // depend on it), then paused there.
        double pausedCpu = 0;
        long pausedDrawn = 0;
        float pausedTimeScale = 1;
        long pausedAt = 0;
        do {
            WindowedLevel run(optionsFor(level, width, height), w);
            if (!run.ok) {
                state.SkipWithError(run.error.c_str());
                return;
            }
            const char* at = std::getenv("ZOLBAR_BENCH_PAUSE");
            if (at && std::strcmp(at, "none") == 0) break;
            const long pauseAt = at ? std::atol(at) : slowest;
            for (long f = 0; f < pauseAt; ++f) run.step();
            run.draw(true);
            run.runner.renderer()->requestRedraw();
            // The pause button is not always there (a pop-up, the end of the level): try again a
            // little later until the game stops.
            pausedAt = pauseAt;
            for (int tries = 0; tries < 20 && run.session.engine().time.timeScale != 0; ++tries) {
                run.keys = {{"p", true}};
                run.step();
                run.keys = {{"p", false}};
                for (int f = 0; f < 30 && run.session.engine().time.timeScale != 0; ++f) run.step();
                pausedAt += 31;
            }
            for (int f = 0; f < kPausedFrames; ++f) {
                const double c = threadCpuMs();
                const bool drawn = run.step();
                if (f < kPausedSettle) continue;
                pausedCpu += threadCpuMs() - c;
                pausedDrawn += drawn;
            }
            pausedTimeScale = run.session.engine().time.timeScale;
        } while (false);
        state.SetIterationTime(1);
        const auto percentile = [](std::vector<double> v, int p) {
            std::sort(v.begin(), v.end());
            return v.empty() ? 0.0 : v[std::min(v.size() - 1, v.size() * size_t(p) / 100)];
        };
        state.counters["frames"] = double(wall.size());
        state.counters["median_ms"] = percentile(wall, 50);
        state.counters["p99_ms"] = percentile(wall, 99);
        state.counters["max_ms"] = percentile(wall, 100);
        state.counters["cpu_median_ms"] = percentile(cpu, 50);
        state.counters["cpu_p99_ms"] = percentile(cpu, 99);
        state.counters["slowest_frame"] = double(slowest);
        const double pausedSeconds = double(kPausedFrames - kPausedSettle) / 60;
        state.counters["paused_cpu_ms_per_s"] = pausedCpu / pausedSeconds;
        state.counters["paused_drawn"] = double(pausedDrawn);
        state.counters["paused_time_scale"] = pausedTimeScale;
        state.counters["paused_at"] = double(pausedAt);
        state.counters["paused_frames"] = double(kPausedFrames - kPausedSettle);
    }
}

void levelsAtBothSizes(benchmark::internal::Benchmark* b) {
    for (auto [w, h] : {std::pair{2400, 1080}, std::pair{2560, 1440}})
        for (int level = 1; level <= 30; ++level) b->Args({level, w, h});
}
BENCHMARK(BM_LevelFrames)->Apply(levelsAtBothSizes)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
