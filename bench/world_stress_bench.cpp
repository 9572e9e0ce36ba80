// A stretch of level crowded with world objects, headless: the frame time of game logic alone
// (components, routines, physics, animation; nothing is drawn) while the hero runs into them.
// The crowd is one table of rows, so another family joins the same scene with one more row.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/game_session.hpp"
#include "level/player_controller.hpp"
#include "level/score.hpp"
#include "platform/colliders.hpp"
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

// The stretch is laid out as a crowded level would be: no solid object starts inside another
// (the check below counts any that do), and each family stands where it can act.
//  - The babushkas throw for the whole run at their own pace (a throw, a second's pause), so
//    two or three vegetables of each are in flight at any time. A vegetable rolls 1,200 units
//    back towards the hero before it is spent, so a babushka has that much clear ground to her
//    left and no other babushka's vegetables pass where she releases hers: they stand 1,320
//    apart along a lane, three on the ground where the hero runs from 1,500 and the rest on
//    ledges above the whole stretch, out of his jumps' reach, each ledge's row shifted.
//  - Thorns line the babushkas' ground (the vegetables pass through them).
//  - From 4,800 the Cossacks stand in pairs, one bump or ground bale between each pair and the
//    next, a bale in the air above every high bump; the pattern repeats every 780 units
//    (pairs 260 apart) and cycles through the three Cossack types, and high thorns hang over it.
//  - Books line the whole run at the hero's height.
// The figures are taken while the hero crosses the babushkas' ground and the first Cossacks;
// every family beyond still acts (throws, falls, waits to be seen).
constexpr float kThrowers = 1500, kLane = 1320, kCossacks = 4800, kPair = 260;
constexpr float kPeriod = 3 * kPair;
// Within a pair: the two Cossacks, then the solid hazard 156 further (clear of both by 20).
constexpr float kSecond = 60, kHazard = 156;
// The level's ground runs from -768 to here; the ledges from kLedgeStart to here, a babushka
// stands 20 below the top of what she stands on.
constexpr float kGroundEnd = 19000, kLedgeStart = 150, kLedgeRise = 150, kLedgeLow = 520;
constexpr int kLedges = 8;
constexpr float ledge(int i) {
    return kLedgeLow + kLedgeRise * i - 20;
}
constexpr float shift(int i) {
    return kThrowers + 165 * (i + 1);
}

const Crowd kCrowd[] = {
    {"Prefabs/Level/BabushkaCabbage", 3, kThrowers, kLane, -20},
    {"Prefabs/Level/BabushkaRadish", 6, shift(0), kLane, ledge(0)},
    {"Prefabs/Level/BabushkaCabbage", 6, shift(1), kLane, ledge(1)},
    {"Prefabs/Level/BabushkaRadish", 6, shift(2), kLane, ledge(2)},
    {"Prefabs/Level/BabushkaCabbage", 6, shift(3), kLane, ledge(3)},
    {"Prefabs/Level/BabushkaRadish", 6, shift(4), kLane, ledge(4)},
    {"Prefabs/Level/BabushkaCabbage", 5, shift(5), kLane, ledge(5)},
    {"Prefabs/Level/BabushkaRadish", 7, shift(6), kLane, ledge(6)},
    {"Prefabs/Level/BabushkaCabbage", 5, shift(7), kLane, ledge(7)},
    {"Prefabs/Level/Thorns", 52, kThrowers + 30, 57, 0},
    {"Prefabs/Level/ThornsLow", 40, kThrowers + 45, 75, -140},
    // Pair k of a period holds types (2k, 2k+1) mod 3: 1 2 | 3 1 | 2 3.
    {"Prefabs/Level/Kuzak1", 17, kCossacks, kPeriod, 56},
    {"Prefabs/Level/Kuzak2", 17, kCossacks + kSecond, kPeriod, 56},
    {"Prefabs/Level/Kuzak3", 17, kCossacks + kPair, kPeriod, 66},
    {"Prefabs/Level/Kuzak1", 17, kCossacks + kPair + kSecond, kPeriod, 56},
    {"Prefabs/Level/Kuzak2", 16, kCossacks + 2 * kPair, kPeriod, 56},
    {"Prefabs/Level/Kuzak3", 16, kCossacks + 2 * kPair + kSecond, kPeriod, 66},
    {"Prefabs/Level/GroundBump", 17, kCossacks + kHazard, kPeriod, 0},
    {"Prefabs/Level/HazirBump", 17, kCossacks + kPair + kHazard, kPeriod, 0},
    {"Prefabs/Level/HayAir", 17, kCossacks + kPair + kHazard, kPeriod, 300},
    {"Prefabs/Level/HayDrop", 17, kCossacks + 2 * kPair + kHazard, kPeriod, 42},
    {"Prefabs/Level/ThornsHigh", 40, kCossacks + 30, 195, 260},
    {"Prefabs/Level/Book", 400, 700, 20, 50},
};

// A static box of ground from `left` to `right` with its top at `top`.
void groundPiece(zb::Object& o, float left, float right, float top, float thickness) {
    auto* box = o.component<zb::BoxCollider>();
    box->size = {right - left, thickness, box->size.z};
    box->center = {};
    o.transform.setPosition({(left + right) / 2, top - thickness / 2, 0});
}

// One file per run: two runs side by side must not share (and lock) one prefs database.
std::string tempPrefs() {
    static const std::string name = "zolbar-world-stress-" + std::to_string(getpid()) + ".sqlite";
    return (std::filesystem::temp_directory_path() / name).string();
}

// A collider as a box swept by a disc (a box has no disc, a circle no box, an upright capsule
// a line): two of them overlap by how far their cores interpenetrate plus both radii.
struct Solid {
    const zb::Object* root;
    zb::Vec3 centre;
    zb::Vec2 half;
    float radius, depth;
};

Solid solidOf(const zb::Object* root, const zb::Collider& c) {
    const zb::ColliderShape s = c.worldShape();
    const zb::Vec3 at = c.transform().position() + s.center;
    Solid out{root, at, {0, 0}, 0, s.depth};
    switch (s.type) {
        case zb::ShapeType::Box:
            out.half = {s.size.x / 2, s.size.y / 2};
            break;
        case zb::ShapeType::Circle:
            out.radius = s.radius;
            break;
        case zb::ShapeType::Capsule:
            out.radius = s.radius;
            (s.vertical ? out.half.y : out.half.x) = std::max(0.0f, s.height / 2 - s.radius);
            break;
    }
    return out;
}

// Pairs of solid colliders of different objects that start more than a hundredth of a unit
// inside each other (touching, as a bump on the ground, is not inside).
int overlappingSolids(zb::Engine& e) {
    std::vector<Solid> solids;
    for (const zb::Object* r : e.roots())
        for (const zb::Collider* c : r->componentsBelow<zb::Collider>())
            if (!c->isTrigger && c->isRunning()) solids.push_back(solidOf(r, *c));
    int pairs = 0;
    for (size_t i = 0; i < solids.size(); ++i)
        for (size_t j = i + 1; j < solids.size(); ++j) {
            const Solid& a = solids[i];
            const Solid& b = solids[j];
            if (a.root == b.root || std::abs(a.centre.z - b.centre.z) >= (a.depth + b.depth) / 2)
                continue;
            const float gx = std::abs(a.centre.x - b.centre.x) - a.half.x - b.half.x;
            const float gy = std::abs(a.centre.y - b.centre.y) - a.half.y - b.half.y;
            const float inside =
                gx < 0 && gy < 0
                    ? a.radius + b.radius - std::max(gx, gy)
                    : a.radius + b.radius - std::hypot(std::max(gx, 0.0f), std::max(gy, 0.0f));
            pairs += inside > 0.01f;
        }
    return pairs;
}

// Level 4's hero, HUD, scripts and ground tiles on one long ground, its own obstacles,
// pick-ups and end replaced by the crowd.
std::unique_ptr<zb::app::GameSession> crowdedLevel(std::string& error, int& overlaps) {
    zb::app::RunOptions o;
    o.headless = true;
    o.scene = "4";
    o.prefsFile = tempPrefs();
    auto session = std::make_unique<zb::app::GameSession>(o);
    if (!session->start(error)) return nullptr;
    zb::Engine& e = session->engine();
    zb::Object* ground = nullptr;
    for (zb::Object* r : std::vector<zb::Object*>(e.roots())) {
        const std::string& n = r->name;
        if (n == "Ground") {
            if (ground)
                e.destroy(r);
            else
                ground = r;
            continue;
        }
        for (const char* level :
             {"PopUp", "Kuzak", "Book", "Hala", "Gate", "Pit", "Step", "TimeMachine", "EndTrigger"})
            if (n.starts_with(level)) {
                e.destroy(r);
                break;
            }
    }
    auto* box = ground ? ground->component<zb::BoxCollider>() : nullptr;
    if (!box) {
        error = "level 4 has no ground";
        return nullptr;
    }
    // One piece from the level's left edge to past the crowd, its top where it was.
    const zb::Vec3 at = ground->transform.position() + box->center;
    groundPiece(*ground, at.x - box->size.x / 2, kGroundEnd, at.y + box->size.y / 2, box->size.y);
    zb::Prefab piece = zb::resources::loadPrefab("Prefabs/Level/GroundBody");
    if (!piece) {
        error = "no ground template";
        return nullptr;
    }
    for (int i = 0; i < kLedges; ++i)
        groundPiece(*e.spawn(piece, {0, 0, 0}), kLedgeStart, kGroundEnd, ledge(i) + 20, 26);
    session->frame(zb::app::kHeadlessStep);
    for (const Crowd& c : kCrowd) {
        zb::Prefab p = zb::resources::loadPrefab(c.prefab);
        if (!p) {
            error = std::string("no template ") + c.prefab;
            return nullptr;
        }
        for (int i = 0; i < c.count; ++i) {
            zb::Object* o = e.spawn(p, {c.x0 + c.step * i, c.y, 0});
            if (auto* t = o->component<zb::Thrower>()) {
                t->babooshkaThrowNum = 1 << 20;
                t->throwDistance = 1 << 20;
            }
        }
    }
    overlaps = overlappingSolids(e);
    // The run starts as the start button starts it; lives never run out, so the run goes on.
    zb::PlayerController::Instance->SwitchPrayToBorvik();
    session->frame(zb::app::kHeadlessStep);
    zb::Score::Instance->life = 1 << 20;
    return session;
}

// The player's thumbs: whenever a Cossack swings at the hero, a tap on the punch button; when
// something else holds him up (a bale, a Cossack that does not swing), punch and jump taps in
// turn. A tap is held for one frame, so he fights his way through as a player does.
void press(zb::PlayerController& pc, int& taps) {
    const bool wasDown = pc.isHitNew || pc.isJumpingNew;
    pc.isHitNew = pc.isJumpingNew = false;
    if (wasDown) return;
    if (pc.KuzakNear) {
        pc.isHitNew = true;
    } else if (pc.PlayerCurrentSpeed < pc.speed / 2.0f) {
        (++taps % 2 ? pc.isHitNew : pc.isJumpingNew) = true;
    }
}

void BM_WorldStressFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    zb::log::setStderrEnabled(false);
    std::filesystem::remove(tempPrefs());
    std::string error;
    int overlaps = 0;
    auto session = crowdedLevel(error, overlaps);
    if (!session) {
        state.SkipWithError(("the crowded level does not start: " + error).c_str());
        return;
    }
    // Four seconds in, every babushka has vegetables in the air.
    int taps = 0;
    for (int i = 0; i < 240; ++i) {
        press(*zb::PlayerController::Instance, taps);
        session->frame(zb::app::kHeadlessStep);
    }
    std::vector<double> frames;
    for (auto _ : state) {
        press(*zb::PlayerController::Instance, taps);
        auto a = Clock::now();
        session->frame(zb::app::kHeadlessStep);
        const double t = std::chrono::duration<double, std::milli>(Clock::now() - a).count();
        frames.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    zb::Engine& e = session->engine();
    int inFlight = 0;
    for (zb::Object* r : e.roots())
        inFlight += r->name == "Kruv(Clone)" || r->name == "Radish(Clone)";
    double sum = 0;
    for (double f : frames) sum += f;
    std::sort(frames.begin(), frames.end());
    state.counters["fps"] = 1000.0 * frames.size() / sum;
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["objects"] = static_cast<double>(e.objectCount());
    state.counters["vegetables"] = inFlight;
    // Solids placed inside each other are pushed apart every step, a cost no level has.
    state.counters["overlaps_at_start"] = overlaps;
    if (overlaps > 0) state.SetLabel("solid objects start inside each other");
    state.counters["hero_x"] = zb::PlayerController::Instance->transform().position().x;
    session.reset();
    std::filesystem::remove(tempPrefs());
    zb::log::setStderrEnabled(true);
}
BENCHMARK(BM_WorldStressFrame)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMillisecond);

}  // namespace
