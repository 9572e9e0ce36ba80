// Level 1 headless: frames per second of the running level (the hero runs through it on a
// scripted jump pattern), and the time to load the level scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_session.hpp"
#include "level/player_controller.hpp"
#include "platform/log.hpp"

namespace {

std::string tempPrefs(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

zb::app::RunOptions levelOptions(const char* input) {
    zb::app::RunOptions o;
    o.headless = true;
    o.scene = "1";
    o.prefsFile = tempPrefs("zolbar-level-bench.sqlite");
    o.inputFile = input;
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

}  // namespace
