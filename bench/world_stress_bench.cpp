// A stretch of level crowded with world objects, headless: the frame time of game logic alone
// (components, routines, physics, animation; nothing is drawn) while the hero runs into them.
// The crowd is one table of rows, so another family joins the same scene with one more row.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "level/player_controller.hpp"
#include "level/score.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/registry.hpp"
#include "platform/resources.hpp"
#include "world/thrower.hpp"

namespace {

// `count` copies of a level template, `step` apart from `x0`, with their origin at `y`.
struct Crowd {
    const char* prefab;
    int count;
    float x0, step, y;
};

// The Cossacks' types take turns; every babushka throws at her own pace (a throw, a second's
// pause) for the whole run, so two or three vegetables of each are in flight at any time. The
// 200 hazards mix every kind a level places, at the heights the levels give them: thorns that
// move once the hero passes, and in turns of 360 units a low and a high barrier, a bale that
// falls between them and one that rolls at the hero, no two solid ones placed inside each other.
const Crowd kCrowd[] = {
    {"Prefabs/Level/Kuzak1", 34, 900, 180, 56},
    {"Prefabs/Level/Kuzak2", 33, 960, 180, 56},
    {"Prefabs/Level/Kuzak3", 33, 1020, 180, 66},
    {"Prefabs/Level/BabushkaCabbage", 25, 1500, 240, -20},
    {"Prefabs/Level/BabushkaRadish", 25, 1620, 240, -20},
    {"Prefabs/Level/Thorns", 52, 1000, 115, 0},
    {"Prefabs/Level/ThornsHigh", 40, 1030, 150, 260},
    {"Prefabs/Level/ThornsLow", 40, 1090, 150, -140},
    {"Prefabs/Level/GroundBump", 17, 1000, 360, 0},
    {"Prefabs/Level/HayAir", 17, 1060, 360, 300},
    {"Prefabs/Level/HazirBump", 17, 1120, 360, 0},
    {"Prefabs/Level/HayDrop", 17, 1240, 360, 42},
    {"Prefabs/Level/Book", 400, 700, 15, 50},
};

std::string tempPrefs() {
    return (std::filesystem::temp_directory_path() / "zolbar-world-stress.sqlite").string();
}

// Level 4's ground, hero, HUD and scripts, with its pop-ups and enemies replaced by the crowd.
std::unique_ptr<zb::app::GameSession> crowdedLevel(std::string& error) {
    zb::app::RunOptions o;
    o.headless = true;
    o.scene = "4";
    o.prefsFile = tempPrefs();
    auto session = std::make_unique<zb::app::GameSession>(o);
    if (!session->start(error)) return nullptr;
    zb::Engine& e = session->engine();
    for (zb::GameObject* r : std::vector<zb::GameObject*>(e.roots()))
        if (r->name.starts_with("PopUp") || r->name.starts_with("Kuzak") || r->name == "Book" ||
            r->name == "Hala")
            e.Destroy(r);
    session->frame(zb::app::kHeadlessStep);
    for (const Crowd& c : kCrowd) {
        zb::Prefab p = zb::resources::loadPrefab(c.prefab);
        if (!p) {
            error = std::string("no template ") + c.prefab;
            return nullptr;
        }
        for (int i = 0; i < c.count; ++i) {
            zb::GameObject* o = e.Instantiate(p, {c.x0 + c.step * i, c.y, 0});
            if (auto* t = o->GetComponent<zb::Thrower>()) {
                t->babooshkaThrowNum = 1 << 20;
                t->throwDistance = 1 << 20;
            }
        }
    }
    // The run starts as the start button starts it; lives never run out, so the run goes on.
    zb::PlayerController::Instance->SwitchPrayToBorvik();
    session->frame(zb::app::kHeadlessStep);
    zb::Score::Instance->life = 1 << 20;
    return session;
}

void BM_WorldStressFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    zb::log::setStderrEnabled(false);
    std::filesystem::remove(tempPrefs());
    std::string error;
    auto session = crowdedLevel(error);
    if (!session) {
        state.SkipWithError(("the crowded level does not start: " + error).c_str());
        return;
    }
    // Four seconds in, every babushka has vegetables in the air.
    for (int i = 0; i < 240; ++i) session->frame(zb::app::kHeadlessStep);
    std::vector<double> frames;
    for (auto _ : state) {
        auto a = Clock::now();
        session->frame(zb::app::kHeadlessStep);
        const double t = std::chrono::duration<double, std::milli>(Clock::now() - a).count();
        frames.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    zb::Engine& e = session->engine();
    int inFlight = 0;
    for (zb::GameObject* r : e.roots())
        inFlight += r->name == "Kruv(Clone)" || r->name == "Radish(Clone)";
    double sum = 0;
    for (double f : frames) sum += f;
    std::sort(frames.begin(), frames.end());
    state.counters["fps"] = 1000.0 * frames.size() / sum;
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["objects"] = static_cast<double>(e.objectCount());
    state.counters["vegetables"] = inFlight;
    zb::log::setStderrEnabled(true);
}
BENCHMARK(BM_WorldStressFrame)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMillisecond);

}  // namespace
