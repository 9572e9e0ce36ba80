// The automatic player's hold on a running level: the real game in this process, headless, fed
// the input of a plan frame by frame, and asked after every frame whether the hero lives, has
// stalled or has ended the level. Copies of it are forked processes, so every copy can try a
// different future from the same frame.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/engine_services.hpp"
#include "app/game_session.hpp"
#include "data/level_progress.hpp"
#include "level/manager.hpp"
#include "level/player_controller.hpp"
#include "level/score.hpp"
#include "platform/character_mover.hpp"
#include "platform/log.hpp"
#include "platform/replay.hpp"
#include "world/book.hpp"
#include "world/hala.hpp"

namespace zb::autoplay {

constexpr int kStartTapFrame = 5;     // TAP TO RUN, as the house replays do
constexpr int kPopUpCloseDelay = 72;  // a rabbi pop-up is closed this long after it opens
constexpr int kHorizon = 180;         // a move is safe when the hero lives this long after it
constexpr int kStep = 30;             // how far a safe point moves when no move is needed
constexpr int kWindow = 66;           // how long before a death a move is looked for
constexpr int kPastBy = 20;           // a move gets past when trouble comes this much later
constexpr int kMissWindow = 110;      // and before a pickup is left behind
constexpr int kStallFrames = 300;     // less progress than kStallDistance for this long is a stall
constexpr float kStallDistance = 300;  // (he runs about 2000 in that time)
constexpr int kAtStep = 2;            // frames between the start frames tried for a move
constexpr int kKeep = 3;              // alternatives kept at each decision
constexpr int kEndSettle = 330;       // the end menu writes the stars five seconds after the end
constexpr float kMissedBehind = 260;  // a pickup this far behind the hero is left behind
constexpr uint64_t kStorySeed = 3;    // story levels are solved and replayed with this seed
// Tap-to-fly levels draw their pipes from the seed; their replays are played without one, so
// they are solved with the game's own default.
constexpr uint64_t kTapToFlySeed = app::kDefaultSeed;
constexpr const char* kJumpButton = "GUI/JumpButton";

struct Shared {  // in memory shared by every copy of the game
    std::atomic<long> frames{0};
    long budget = 0;
};
inline Shared* shared = nullptr;
inline bool verbose = false;

struct Outcome {
    bool dead = false, finished = false, stalled = false;
    bool missed = false;      // a book or challah was left behind (watched for the stars)
    bool reached = false;     // the hero got to the run's stop line
    bool lostLife = false;    // he lost a life (and lives on: only a check tells them apart)
    int frame = 0;            // where the run stopped
    int lostLifeFrame = -1;
    float x = 0;              // the hero's furthest position
    float groundedX = -1e9f;  // the furthest position he stood on after the move
    int items = 0;            // books and challahs taken so far
    bool allItems = false;
    float y = 0, vy = 0;      // where the hero is and how fast he rises when the run stops
};

// The tap-to-fly pilot: a tap sets the hero's upward speed, so from the tap on his path is one
// arc. The pilot taps as soon as the arc of a tap now would bring him to the next waypoint (a
// pipe's gap, a challah) no higher than its height plus `bias`: he comes to it on the arc's
// rising side or its top, level enough to take both books of a pipe. The arc is followed no
// further than `horizon` frames, so that far from a waypoint he hops with his tops near its
// height. The search picks bias and horizon stretch by stretch.
struct Pilot {
    static constexpr int kMaxWaypoints = 64;
    struct Waypoint {
        float x = 0, y = 0;  // where the hero should pass, and how high (his centre)
        float passX = 0;     // the stretch ends when he is past this
        int pickups = 0;     // the books and challahs he takes there
    };
    bool on = false;
    float bias = 0;
    int horizon = 30;
    int lastTap = -100;
    float lastX = 0;
    int count = 0;
    Waypoint points[kMaxWaypoints];
    // The waypoint the hero flies toward at `x`; the last one once he is past them all.
    const Waypoint& next(float x) const {
        for (int i = 0; i < count; ++i)
            if (points[i].passX > x) return points[i];
        return points[count - 1];
    }
};

// The naive runner of the difficulty report: he presses jump once, on the ground, as he comes
// within `kLead` of a pit's near edge, and nothing else.
struct NaiveRunner {
    static constexpr int kMaxEdges = 64;
    static constexpr float kLead = 100;
    bool on = false;
    int count = 0;
    float edges[kMaxEdges] = {};
    bool jumped[kMaxEdges] = {};
};

// The running game and the input it has been given.
struct Game {
    app::GameSession* session = nullptr;
    std::vector<ReplayEvent> plan;  // every event so far, in frame order
    size_t applied = 0;
    int frame = 0;
    int nextLevelWas = 0;
    int startLife = 3;
    size_t popUpsSeen = 0;
    log::Capture* capture = nullptr;
    int lastProgressFrame = 0;
    float bestX = -1e9f;
    float progressMark = -1e9f;
    int narrowest = 1 << 30;  // frames: the tightest window of a move on this route
    int decisions = 0;        // the moves this route had to find
    bool watchPickups = false;
    float missedBehind = kMissedBehind;  // a pickup this far behind the hero is left behind
    bool closePopUps = true;  // a replay played back closes its pop-ups itself
    bool tapToFly = false;
    float stopX = 1e30f;      // a run stops when the hero gets this far
    Pilot pilot;
    NaiveRunner naive;

    // True when a book or challah lies far behind the hero: the stars are lost on this route.
    bool pickupLeftBehind() const {
        const PlayerController* p = PlayerController::Instance.get();
        if (!p) return false;
        const float limit = p->transform().position().x - missedBehind;
        for (Object* root : session->engine().roots()) {
            if (root->isDestroyed()) continue;
            for (const Book* b : root->componentsBelow<Book>())
                if (b->transform().position().x < limit) {
                    if (verbose)
                        std::fprintf(stderr, "    book at %.0f,%.0f left behind\n", b->transform().position().x,
                                     b->transform().position().y);
                    return true;
                }
            for (const Hala* h : root->componentsBelow<Hala>())
                if (h->transform().position().x < limit) return true;
        }
        return false;
    }

    void add(int at, InputEvent e) {
        ReplayEvent r{at, std::move(e)};
        auto pos = std::upper_bound(plan.begin() + static_cast<long>(applied), plan.end(), r,
                                    [](const ReplayEvent& a, const ReplayEvent& b) { return a.frame < b.frame; });
        plan.insert(pos, std::move(r));
    }

    // Applies the plan's events due by this frame, as the game's replay player does.
    void feed(InputState& in) {
        for (; applied < plan.size() && plan[applied].frame <= frame; ++applied) {
            const InputEvent& e = plan[applied].event;
            if (e.kind == InputEvent::Kind::Tap && !e.position) {
                if (auto at = app::screenCentreOf(session->engine(), e.target)) in.onTap(at->x, at->y);
            } else if (e.kind == InputEvent::Kind::Tap) {
                in.onTap(e.position->x, e.position->y);
            } else {
                in.apply(e);
            }
        }
    }

    int items() const { return Score::Instance ? Score::Instance->books + Score::Instance->halas : 0; }
    bool allItems() const {
        const Score* s = Score::Instance.get();
        return s && s->books >= s->MaxBooksNum && s->halas >= s->MaxHalasNum;
    }
    // The search counts a lost life as a death: a route must not lean on the spare lives.
    bool unhurt() const {
        const Score* s = Score::Instance.get();
        return s && s->life >= startLife;
    }
    bool living() const {
        const PlayerController* p = PlayerController::Instance.get();
        const Score* s = Score::Instance.get();
        return p && p->playerAlive && s && s->life > 0;
    }
    bool alive() const { return living() && unhurt(); }
    bool ended() const {
        const Manager* m = Manager::Instance.get();
        return m && session->prefs().readInt(progress::LevelKey(m->CurrentLevel + 1)) > nextLevelWas;
    }

    // The pilot's tap for this frame, put into the plan before the frame reads its input.
    void fly() {
        const PlayerController* p = PlayerController::Instance.get();
        if (!pilot.on || pilot.count == 0 || !p || !p->playerAlive || frame - pilot.lastTap < 3) return;
        const Vec3 at = p->transform().position();
        const Pilot::Waypoint& w = pilot.next(at.x);
        const float dt = session->engine().time.timeScale / 60.0f;
        float perFrame = at.x - pilot.lastX;
        pilot.lastX = at.x;
        if (perFrame <= 1) perFrame = static_cast<float>(p->speed) * std::max(dt, 1.0f / 60);
        const int ahead = std::clamp(static_cast<int>(std::ceil((w.x - at.x) / perFrame)), 1, pilot.horizon);
        float y = at.y, vy = static_cast<float>(p->doubleJumpForce);
        for (int k = 0; k < ahead; ++k) {
            vy -= static_cast<float>(p->gravity) * dt;
            y += vy * dt;
        }
        if (y <= w.y + pilot.bias) {
            add(frame, InputEvent::tapOn(kJumpButton));
            pilot.lastTap = frame;
        }
    }

    // The naive runner's jump for this frame.
    void runNaively() {
        const PlayerController* p = PlayerController::Instance.get();
        if (!naive.on || !p || !p->controller || !p->controller->onGround()) return;
        const float x = p->transform().position().x;
        for (int i = 0; i < naive.count; ++i) {
            if (naive.jumped[i] || x < naive.edges[i] - NaiveRunner::kLead || x >= naive.edges[i]) continue;
            naive.jumped[i] = true;
            add(frame, InputEvent::keyEvent("w", true));
            add(frame + 2, InputEvent::keyEvent("w", false));
            return;
        }
    }

    // One frame; pop-ups that open are closed on time.
    void step() {
        fly();
        runNaively();
        session->frame(app::kHeadlessStep);
        ++frame;
        shared->frames.fetch_add(1, std::memory_order_relaxed);
        const size_t shown = capture->count("pop-up");
        if (shown > popUpsSeen) {
            popUpsSeen = shown;
            if (closePopUps) add(frame + kPopUpCloseDelay - 1, InputEvent::tap({640, 160}));
        }
        if (const PlayerController* p = PlayerController::Instance.get()) {
            const float x = p->transform().position().x;
            bestX = std::max(bestX, x);
            if (x > progressMark + kStallDistance) {
                progressMark = x;
                lastProgressFrame = frame;
            }
        }
    }

    // Runs until the hero dies, stalls or ends the level, or until frame `until`. With `hurt`
    // (a replay's check) a lost life is noted and the run goes on until he really dies, and a
    // stand is no stall: the replay may go on later; a run that ends standing is stalled then.
    Outcome run(int until, int moveEnd, bool hurt = false) {
        Outcome o;
        while (frame < until) {
            step();
            if (!unhurt() && o.lostLifeFrame < 0) {
                o.lostLife = true;
                o.lostLifeFrame = frame;
            }
            if (hurt ? !living() : !alive()) {
                o.dead = true;
                break;
            }
            if (ended()) {
                o.finished = true;
                // The stars are written once the end menu has counted the books and challahs.
                const int level = Manager::Instance ? Manager::Instance->CurrentLevel : 0;
                for (int i = 0; i < kEndSettle; ++i) step();
                const auto stars = progress::ParseMission(session->prefs().readString(progress::MissionKey(level)));
                o.frame = frame;
                o.x = bestX;
                o.items = items();
                o.allItems = stars[0] && stars[1] && stars[2];
                return o;
            }
            if (!hurt && frame - lastProgressFrame > kStallFrames) {
                o.stalled = true;
                break;
            }
            if (watchPickups && frame % 4 == 0 && pickupLeftBehind()) {
                o.missed = true;
                break;
            }
            const PlayerController* p = PlayerController::Instance.get();
            if (p && p->transform().position().x >= stopX) {
                o.reached = true;
                break;
            }
            if (p && frame > moveEnd && p->controller && p->controller->onGround())
                o.groundedX = std::max(o.groundedX, p->transform().position().x);
        }
        if (hurt && !o.dead && frame - lastProgressFrame > kStallFrames) o.stalled = true;
        o.frame = o.stalled && hurt ? lastProgressFrame : frame;
        o.x = bestX;
        if (const PlayerController* p = PlayerController::Instance.get()) {
            o.y = p->transform().position().y;
            o.vy = p->moveDirection.y;
        }
        o.items = items();
        o.allItems = allItems();
        return o;
    }
    bool budgetLeft() const { return shared->frames.load() < shared->budget; }
};

// Runs `fn` in a copy of the game and returns what it wrote, or nothing if the copy failed.
template <class T, class F>
std::optional<T> inCopy(F&& fn) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        T result = fn();
        const char* p = reinterpret_cast<const char*>(&result);
        size_t left = sizeof(T);
        while (left > 0) {
            const ssize_t n = write(fds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return std::nullopt;
    }
    T result{};
    char* p = reinterpret_cast<char*>(&result);
    size_t got = 0;
    while (got < sizeof(T)) {
        const ssize_t n = read(fds[0], p + got, sizeof(T) - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    if (got != sizeof(T)) return std::nullopt;
    return result;
}

// Runs each job in its own copy of the game, `width` copies at a time; a copy that fails
// yields `failed`.
template <class T, class F>
std::vector<T> inCopies(size_t jobs, const T& failed, F&& fn, size_t width = 8) {
    std::vector<T> out(jobs, failed);
    for (size_t first = 0; first < jobs; first += width) {
        std::vector<std::pair<pid_t, int>> running;
        for (size_t i = first; i < std::min(jobs, first + width); ++i) {
            int fds[2];
            if (pipe(fds) != 0) break;
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                T result = fn(i);
                if (write(fds[1], &result, sizeof result) != static_cast<ssize_t>(sizeof result)) _exit(1);
                _exit(0);
            }
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                break;
            }
            running.push_back({pid, fds[0]});
        }
        for (size_t k = 0; k < running.size(); ++k) {
            T result;
            if (read(running[k].second, &result, sizeof result) == static_cast<ssize_t>(sizeof result))
                out[first + k] = result;
            close(running[k].second);
            waitpid(running[k].first, nullptr, 0);
        }
    }
    return out;
}

// Starts the level in a fresh session; the run's progress stays in memory. A tap-to-fly level
// draws its pipes when it starts, so its seed is set before the level is loaded for the run.
bool startLevel(app::GameSession& session, const std::string& level, std::optional<uint64_t> seed,
                bool& tapToFly, std::string& error);

// Where a level's replays and search record live.
std::string routeFile(const std::string& dir, const std::string& stem, const char* kind);

}  // namespace zb::autoplay
