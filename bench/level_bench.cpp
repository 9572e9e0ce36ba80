// Level 1 headless: frames per second of the running level (the hero runs through it on a
// scripted jump pattern), and the time to load the level scene. Levels 1 and 5 in a window (run
// under Xvfb): frame time median and p99 of the real level as the player sees it, and the peak
// memory of the run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "app/game_session.hpp"
#include "level/player_controller.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/log.hpp"
#include "platform/window_runner.hpp"

namespace {

std::string tempPrefs(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

zb::app::RunOptions levelOptions(std::string input) {
    zb::app::RunOptions o;
    o.headless = true;
    o.scene = std::to_string(1);  // level 1, by its build index
    o.prefsFile = tempPrefs("zolbar-level-bench.sqlite");
    o.inputFile = std::move(input);
    return o;
}

// Runs level 1 with the finishing replay, frame after frame, in batches of 60 frames (one second
// of game time); the session restarts when the run has ended.
void BM_Level1Frames(benchmark::State& state) {
    std::filesystem::remove(tempPrefs("zolbar-level-bench.sqlite"));
    auto session = std::make_unique<zb::app::GameSession>(levelOptions("tests/replays/level1-finish.jsonl"));
    std::string error;
    if (!session->start(error)) {
        state.SkipWithError(("level 1 does not start: " + error).c_str());
        return;
    }
    long frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) session->frame(1.0f / 60);
        frame += 60;
        if (frame >= 2400) {
            state.PauseTiming();
            session = std::make_unique<zb::app::GameSession>(levelOptions("tests/replays/level1-finish.jsonl"));
            session->start(error);
            frame = 0;
            state.ResumeTiming();
        }
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()) * 60, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Level1Frames)->Unit(benchmark::kMillisecond);

// Building the level scene from its map and template, up to its first frame.
void BM_Level1Load(benchmark::State& state) {
    for (auto _ : state) {
        zb::app::GameSession session(levelOptions(""));
        std::string error;
        if (!session.start(error)) {
            state.SkipWithError("level 1 does not start");
            return;
        }
        session.frame(1.0f / 60);
    }
}
BENCHMARK(BM_Level1Load)->Unit(benchmark::kMillisecond);

// Peak resident memory of the process since resetPeakMemory, in MiB (0 where unknown).
void resetPeakMemory() {
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);  // resets the high-water mark of the resident set
        std::fclose(f);
    }
}
double peakMemoryMiB() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %lf kB", &kib) == 1) break;
    std::fclose(f);
    return kib / 1024;
}

// A level with its finishing replay in a 1280x720 window, unpaced (vsync off): one iteration is
// one frame (update, draw, present). The first 60 frames are left out of the frame figures: they
// rasterise the level's pictures. peak_MiB is the process's resident high-water mark from the
// window's opening to the end of the run. ZOLBAR_BENCH_SCREENSHOT=file.png keeps frame 300 to
// look at (the same picture before and after a drawing change).
void windowFrames(benchmark::State& state, int level, const char* replay, const char* prefs) {
    using Clock = std::chrono::steady_clock;
    zb::log::setStderrEnabled(false);
    std::filesystem::remove(tempPrefs(prefs));
    zb::app::RunOptions o = levelOptions(replay);
    o.scene = std::to_string(level);
    o.headless = false;
    o.prefsFile = tempPrefs(prefs);
    resetPeakMemory();
    zb::app::GameSession session(o);
    zb::Graphics& graphics = zb::Graphics::of(session.engine());
    zb::WindowOptions w;
    w.vsync = false;
    zb::WindowRunner runner(w, graphics.images(), graphics.texts());
    if (!runner.open()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    std::string error;
    if (!session.start(error)) {
        state.SkipWithError(("the level does not start: " + error).c_str());
        return;
    }
    graphics.setRenderer(runner.renderer());
    session.setLiveInput([&runner](zb::InputState& in) { runner.flushInput(in); });
    const char* shot = std::getenv("ZOLBAR_BENCH_SCREENSHOT");
    long frame = 0;
    auto step = [&] {
        session.frame(zb::app::kHeadlessStep);
        if (frame == 300 && shot) runner.saveScreenshot(shot);
        SDL_RenderPresent(runner.sdlRenderer());
        graphics.texts().endFrame();
        ++frame;
    };
    while (frame < 60) step();
    std::vector<double> frames;
    for (auto _ : state) {
        auto a = Clock::now();
        step();
        double t = std::chrono::duration<double, std::milli>(Clock::now() - a).count();
        frames.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["draw_calls"] = runner.renderer()->drawCalls();
    state.counters["peak_MiB"] = peakMemoryMiB();
    graphics.setRenderer(nullptr);
    session.setLiveInput(nullptr);
}

void BM_Level1WindowFrame(benchmark::State& state) {
    windowFrames(state, 1, "tests/replays/level1-finish.jsonl", "zolbar-level-window-bench.sqlite");
}
BENCHMARK(BM_Level1WindowFrame)->UseManualTime()->Iterations(400)->Unit(benchmark::kMillisecond);

// Level 5, its throwers and Cossacks in play, over 15 seconds of its finishing run.
void BM_Level5WindowFrame(benchmark::State& state) {
    windowFrames(state, 5, "tests/replays/level5-finish.jsonl", "zolbar-level5-window-bench.sqlite");
}
BENCHMARK(BM_Level5WindowFrame)->UseManualTime()->Iterations(900)->Unit(benchmark::kMillisecond);

}  // namespace
