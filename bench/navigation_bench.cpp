// Moving between screens in a window (run under Xvfb): the time from the release of a tap on a
// button to the first frame of the next scene on screen, for each way the menus lead; and the
// time from starting the program to its first frame of the main screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <SDL.h>

#include "app/engine_services.hpp"
#include "app/game_session.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/window_runner.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Change {
    const char* from;
    const char* button;
    const char* to;
};

// The menus' ways, one benchmark each.
const Change kChanges[] = {
    {"MainScreen", "PlayButton", "LevelsMenu"},
    {"LevelsMenu", "Level01", "Level1"},
    {"LevelsMenu", "BackButton", "MainScreen"},
    {"MainScreen", "TournamentButton", "TournamentScreen"},
    {"TournamentScreen", "EndlessButton", "EndlessMode"},
    {"MainScreen", "AdviceButton", "RabbiAdvice"},
    {"Level1", "PauseMenu(Clone)/LevelMenu", "LevelsMenu"},
    {"Level1", "PauseMenu(Clone)/Restart", "Level1"},
};

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * p))];
}

void BM_SceneChangeWindow(benchmark::State& state) {
    const Change& change = kChanges[state.range(0)];
    state.SetLabel(std::string(change.from) + " > " + change.to);
    zb::log::setStderrEnabled(false);
    const std::string db =
        (std::filesystem::temp_directory_path() / "zolbar-navigation-bench.sqlite").string();
    std::filesystem::remove(db);
    zb::app::RunOptions o;
    o.prefsFile = db;
    o.scene = change.from;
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
        state.SkipWithError(("cannot start: " + error).c_str());
        return;
    }
    zb::Engine& engine = session.engine();
    // Level 1 straight away, not the opening story.
    engine.service<zb::Prefs>()->writeInt("PlayFirstTime", 1);
    graphics.setRenderer(runner.renderer());
    std::vector<std::function<void(zb::InputState&)>> pending;
    session.setLiveInput([&](zb::InputState& in) {
        for (auto& f : pending) f(in);
        pending.clear();
    });
    auto step = [&] {
        session.frame(zb::app::kHeadlessStep);
        SDL_RenderPresent(runner.sdlRenderer());
        graphics.texts().endFrame();
    };
    // Pictures are rasterised once; a first round of every scene leaves them cached, as in play.
    auto arrive = [&] {
        engine.loadSceneNow(change.from);
        for (int i = 0; i < 10; ++i) step();
        if (std::string(change.from) == "Level1") {
            engine.find("GUI")->sendNamed("PauseGame");
            step();
        }
    };
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        arrive();
        auto at = zb::app::screenCentreOf(engine, change.button);
        if (!at) {
            state.SkipWithError((std::string("no button ") + change.button).c_str());
            break;
        }
        pending.push_back([p = *at](zb::InputState& in) { in.onTouch(9, zb::TouchPhase::Began, p.x, p.y); });
        step();
        pending.push_back([p = *at](zb::InputState& in) { in.onTouch(9, zb::TouchPhase::Ended, p.x, p.y); });
        state.ResumeTiming();
        auto a = Clock::now();
        step();  // the release acts, the scene loads at the end of this frame
        step();  // the first frame of the next scene
        double t = std::chrono::duration<double, std::milli>(Clock::now() - a).count();
        state.SetIterationTime(t / 1000);
        times.push_back(t);
        if (engine.currentScene().name != change.to) {
            state.SkipWithError(("landed in " + engine.currentScene().name).c_str());
            break;
        }
    }
    if (!times.empty()) {
        state.counters["median_ms"] = percentile(times, 0.5);
        state.counters["p99_ms"] = percentile(times, 0.99);
    }
    graphics.setRenderer(nullptr);
    session.setLiveInput(nullptr);
}
BENCHMARK(BM_SceneChangeWindow)
    ->DenseRange(0, std::size(kChanges) - 1)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

// The program from its start to the end of its first frame of the main screen in a window, and
// out again (ZOLBAR_BIN, else build/zolbar). The exit is in the figure: it is an upper bound.
void BM_StartToMainScreen(benchmark::State& state) {
    const char* bin = std::getenv("ZOLBAR_BIN");
    const std::string program = bin ? bin : "build/zolbar";
    const std::string db =
        (std::filesystem::temp_directory_path() / "zolbar-start-bench.sqlite").string();
    const std::string cmd = "'" + program + "' --prefs '" + db + "' --frames 1 >/dev/null 2>&1";
    std::vector<double> times;
    for (auto _ : state) {
        auto a = Clock::now();
        int status = std::system(cmd.c_str());
        double t = std::chrono::duration<double, std::milli>(Clock::now() - a).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program did not run (build it; run under xvfb-run)");
            break;
        }
        state.SetIterationTime(t / 1000);
        times.push_back(t);
    }
    if (!times.empty()) {
        state.counters["median_ms"] = percentile(times, 0.5);
        state.counters["p99_ms"] = percentile(times, 0.99);
    }
}
BENCHMARK(BM_StartToMainScreen)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
