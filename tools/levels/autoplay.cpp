// The automatic player: finds, for a story level, an input sequence that reaches the end menu and
// a second one that also takes every book and challah (all three stars), by playing the real game
// in this process, headless, with the same seed and fixed step as `zolbar --headless`.
//
// The search never replays the level from its start. Each decision point is a paused copy of the
// running game (a forked process); every candidate move is tried in a copy of that copy, so only
// the frames after the last safe point are simulated again. From a safe point the hero first runs
// on with no input: if he lives for a few seconds, the point moves on; if he dies (or, for the
// stars, could take more by moving), the candidate moves before that moment are tried, the best
// ones are kept as alternatives, and a branch that dies everywhere falls back to the next one.
// A level whose every branch dies is reported as not finishable; a frame budget bounds the rest.
//
// A tap-to-fly level is flown instead: a pilot taps the jump button to hold a target height, and
// the search picks the pilot's settings stretch by stretch, from one pipe (or challah) to the next.
#include <sys/mman.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "autoplay_game.hpp"
#include "autoplay_report.hpp"
#include "hopper/hala_hopper.hpp"
#include "hopper/pipe_hopper.hpp"
#include "hopper/player_controller_hopper.hpp"
#include "platform/prefs.hpp"

namespace zb::autoplay {

bool startLevel(app::GameSession& session, const std::string& level, std::optional<uint64_t> seed,
                bool& tapToFly, std::string& error) {
    if (!session.start(error)) return false;
    tapToFly = PlayerControllerHopper::Instance.get() != nullptr;
    if (tapToFly) session.engine().random.seed(seed.value_or(kTapToFlySeed));
    session.engine().setService<Prefs>(std::make_shared<Prefs>(Prefs::inMemory()));
    if (!session.engine().loadSceneNow(level)) {
        error = "cannot load " + level;
        return false;
    }
    return true;
}

std::string routeFile(const std::string& dir, const std::string& stem, const char* kind) {
    return (std::filesystem::path(dir) / (stem + kind)).string();
}

namespace {

enum class Goal { Finish, ThreeStars };

// One move: key presses at frames relative to its start.
struct move {
    const char* name;
    std::vector<std::pair<int, std::pair<const char*, bool>>> keys;  // offset, key, down
    int length() const { return keys.empty() ? 0 : keys.back().first; }
};

std::vector<move> moves() {
    auto press = [](int at, const char* key, int hold) {
        return std::vector<std::pair<int, std::pair<const char*, bool>>>{{at, {key, true}},
                                                                         {at + hold, {key, false}}};
    };
    auto join = [](auto a, const auto& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    std::vector<move> m;
    m.push_back({"jump", press(0, "w", 2)});
    for (int gap : {10, 18, 28}) m.push_back({"double jump", join(press(0, "w", 2), press(gap, "w", 2))});
    m.push_back({"hit", press(0, "d", 2)});
    for (int gap : {8, 20}) m.push_back({"jump and hit", join(press(0, "w", 2), press(gap, "d", 2))});
    m.push_back({"double jump and slam", join(join(press(0, "w", 2), press(14, "w", 2)), press(34, "d", 2))});
    for (int hold : {30, 70}) m.push_back({"slide", press(0, "s", hold)});
    return m;
}

void addMove(Game& game, const move& m, int at) {
    for (const auto& [offset, key] : m.keys) game.add(at + offset, InputEvent::keyEvent(key.first, key.second));
}

struct Candidate {
    int move = -1;  // -1: no move
    int at = 0;
    Outcome out;
};

bool better(const Candidate& a, const Candidate& b, Goal goal) {
    auto rank = [goal](const Outcome& o) {
        const bool good = o.finished && (goal == Goal::Finish || o.allItems);
        return std::tuple(good, goal == Goal::ThreeStars ? o.items : 0, o.frame, o.groundedX);
    };
    return rank(a.out) > rank(b.out);
}

// A route found: the copy that reached the end writes its plan and its figures (length, moves,
// narrowest window) for the searching process to read.
bool writeRoute(const Game& game, const std::string& resultFile) {
    std::ofstream out(resultFile, std::ios::trunc);
    for (const ReplayEvent& e : game.plan) out << ToJsonLine(e) << '\n';
    std::ofstream(resultFile + ".stats", std::ios::trunc)
        << game.frame - kEndSettle << ' ' << game.decisions << ' ' << (game.decisions ? game.narrowest : 0) << '\n';
    return static_cast<bool>(out);
}

// The search from the game's current frame. True when `game.plan` now reaches the goal; it is
// then written to `result` (the file the copies report through).
struct Search {
    Goal goal;
    std::string resultFile;
    std::vector<move> all = moves();

    bool good(const Outcome& o) const { return o.finished && (goal == Goal::Finish || o.allItems); }

    bool finishHere(Game& game) { return writeRoute(game, resultFile); }

    struct Try {
        int move, at, until;
    };
    // Tries each move in its own copy, a few copies at a time.
    std::vector<Outcome> tryAll(Game& game, const std::vector<Try>& tries) {
        Outcome failed;
        failed.dead = true;
        return inCopies<Outcome>(tries.size(), failed, [&](size_t i) {
            const Try& t = tries[i];
            if (t.move >= 0) addMove(game, all[static_cast<size_t>(t.move)], t.at);
            const int moveEnd = t.move >= 0 ? t.at + all[static_cast<size_t>(t.move)].length() : game.frame;
            return game.run(t.until, moveEnd);
        });
    }

    Outcome tryMove(Game& game, int move, int at, int until) {
        auto o = inCopy<Outcome>([&] {
            if (move >= 0) addMove(game, all[static_cast<size_t>(move)], at);
            const int moveEnd = move >= 0 ? at + all[static_cast<size_t>(move)].length() : game.frame;
            return game.run(until, moveEnd);
        });
        Outcome failed;
        failed.dead = true;
        return o.value_or(failed);
    }

    bool from(Game& game) {
        while (game.budgetLeft()) {
            const int start = game.frame;
            Outcome idle = tryMove(game, -1, start, start + kHorizon);
            if (good(idle)) {
                game.run(idle.frame, 0);
                return finishHere(game);
            }
            const bool idleSafe = !idle.dead && !idle.stalled && !idle.missed && !idle.finished;
            if (idleSafe) {
                game.run(start + kStep, 0);
                continue;
            }
            // The hero died, stalled or left a pickup behind (or the level ended short of the
            // stars): try each move in the stretch before it.
            const int until = idle.frame;
            const int window = idle.missed ? kMissWindow : kWindow;
            std::vector<Try> tries;
            for (int at = std::max(start, until - window); at < until; at += kAtStep)
                for (size_t m = 0; m < all.size(); ++m) tries.push_back({static_cast<int>(m), at, at + kHorizon});
            const std::vector<Outcome> outs = tryAll(game, tries);
            std::vector<Candidate> cands;
            for (size_t i = 0; i < tries.size(); ++i) {
                const Outcome& o = outs[i];
                // Past the trouble: it fails (if at all) clearly later, on the ground beyond it.
                const bool failed = o.dead || o.stalled || o.missed;
                const bool later = !failed || o.frame > idle.frame + kPastBy;
                const bool past = o.finished || idle.missed || o.groundedX > idle.x + 1;
                if ((later && past) || good(o)) cands.push_back({tries[i].move, tries[i].at, o});
            }
            if (verbose)
                std::fprintf(stderr, "[%d] frame %d: %s at %d (x %.0f, items %d); %zu moves get past%s%s\n",
                             getpid(), start, idle.dead ? "dies" : idle.stalled ? "stalls" : idle.missed ? "misses a pickup" : "ends",
                             idle.frame, idle.x, idle.items, cands.size(), cands.empty() ? "" : ", best: ",
                             cands.empty() ? "" : "see below");
            if (cands.empty()) return false;
            std::stable_sort(cands.begin(), cands.end(),
                             [&](const Candidate& a, const Candidate& b) { return better(a, b, goal); });
            {
                std::vector<int> ats;
                for (const Candidate& c : cands) ats.push_back(c.at);
                std::sort(ats.begin(), ats.end());
                ats.erase(std::unique(ats.begin(), ats.end()), ats.end());
                game.narrowest = std::min(game.narrowest, static_cast<int>(ats.size()) * kAtStep);
                ++game.decisions;
            }
            if (cands.size() > kKeep) cands.resize(kKeep);
            if (verbose)
                for (const Candidate& c : cands)
                    std::fprintf(stderr, "    %s at %d -> frame %d items %d%s\n", all[static_cast<size_t>(c.move)].name, c.at,
                                 c.out.frame, c.out.items, c.out.finished ? " finished" : "");
            // All but the last alternative are tried in copies; the last continues here.
            for (size_t i = 0; i + 1 < cands.size(); ++i) {
                if (!game.budgetLeft()) return false;
                auto ok = inCopy<char>([&] { return static_cast<char>(advance(game, cands[i]) && from(game)); });
                if (ok && *ok) return true;
            }
            if (!advance(game, cands.back())) return false;
        }
        return false;
    }

    // Makes the move and runs to the frame after it: the next safe point.
    bool advance(Game& game, const Candidate& c) {
        if (c.move < 0) {
            game.run(game.frame + kStep, 0);
        } else {
            const move& m = all[static_cast<size_t>(c.move)];
            addMove(game, m, c.at);
            game.run(c.at + m.length() + 1, 0);
        }
        if (good(c.out) && c.out.frame <= game.frame) return true;
        return game.alive();
    }
};

// The flight through a tap-to-fly level. Its waypoints are the pipes' gaps (and, for the stars,
// the challahs) in the order the hero meets them; a stretch runs from one waypoint to the next.
struct Flight {
    float bias;
    int horizon;
};
// Tried in this order: on the line first, then a little higher and lower, with a long, middle
// and short look ahead.
constexpr Flight kFlights[] = {
    {0, 30},   {0, 20},   {0, 40},   {15, 30},  {-15, 30}, {15, 20},  {-15, 20}, {15, 40},  {-15, 40},
    {30, 30},  {-30, 30}, {30, 20},  {-30, 20}, {30, 40},  {-30, 40}, {50, 30},  {-50, 30}, {50, 20},
    {-50, 20}, {80, 30},  {-80, 30}, {80, 20},  {-80, 20}, {110, 30}, {-110, 30}};
constexpr int kFlightCount = static_cast<int>(sizeof kFlights / sizeof kFlights[0]);
constexpr float kPipeGapCentre = 270;  // above the pipe's origin: the gap spans 100 to 440
constexpr float kPastPipe = 60;        // the hero has passed a pipe's books this far beyond its centre
constexpr float kPastChallah = 40;
// A flying hero takes what he touches: a pickup this far behind his centre is left behind.
constexpr float kFlownPast = 60;
constexpr float kLookOn = 0.3f;  // seconds: how far on the hero's height is judged after a stretch

struct FlightSearch {
    Goal goal;
    std::string resultFile;

    bool good(const Outcome& o) const { return o.finished && (goal == Goal::Finish || o.allItems); }

    // The pipes and, for the stars, the challahs of the running level, by x.
    static void plot(Game& game, bool challahs) {
        std::vector<Pilot::Waypoint> points;
        for (Object* root : game.session->engine().roots()) {
            if (root->isDestroyed()) continue;
            if (root->component<PipeHopper>()) {
                const Vec3 p = root->transform.position();
                points.push_back({p.x, p.y + kPipeGapCentre, p.x + kPastPipe, 2});
            }
            if (challahs)
                for (const Hala* h : root->componentsBelow<Hala>()) {
                    const Vec3 p = h->transform().position();
                    points.push_back({p.x, p.y, p.x + kPastChallah, 1});
                }
        }
        std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        if (points.size() > Pilot::kMaxWaypoints) points.resize(Pilot::kMaxWaypoints);
        game.pilot.count = static_cast<int>(points.size());
        std::copy(points.begin(), points.end(), game.pilot.points);
        game.pilot.on = !points.empty();
    }

    bool finishHere(Game& game) { return writeRoute(game, resultFile); }

    // Flies stretch `point` with the given setting, to the stretch's end or (past the last
    // waypoint) to the end of the level.
    Outcome stretch(Game& game, int point, const Flight& f) {
        game.pilot.bias = f.bias;
        game.pilot.horizon = f.horizon;
        game.stopX = point < game.pilot.count ? game.pilot.points[point].passX : 1e30f;
        return game.run(game.frame + 20000, 0);
    }

    bool from(Game& game, int point) {
        if (!game.budgetLeft()) return false;
        Outcome failed;
        failed.dead = true;
        const std::vector<Outcome> outs =
            inCopies<Outcome>(kFlightCount, failed, [&](size_t i) { return stretch(game, point, kFlights[i]); });
        const bool last = point >= game.pilot.count;
        // For the stars a stretch must take what its waypoint holds.
        const int need = game.items() + (goal == Goal::ThreeStars && !last ? game.pilot.points[point].pickups : 0);
        std::vector<int> ok;
        for (int i = 0; i < kFlightCount; ++i) {
            const Outcome& o = outs[static_cast<size_t>(i)];
            const bool through = o.reached && !o.dead && !o.missed && !o.stalled && o.items >= need;
            if (last ? good(o) : through || good(o)) ok.push_back(i);
        }
        // The settings that have taken the most so far first; among those, the ones that leave
        // the hero nearest the next waypoint's height (where he will be a few frames on).
        auto offLine = [&](const Outcome& o) {
            if (last || point + 1 >= game.pilot.count) return 0.0f;
            return std::abs(o.y + o.vy * kLookOn - game.pilot.points[point + 1].y);
        };
        std::stable_sort(ok.begin(), ok.end(), [&](int a, int b) {
            const Outcome& oa = outs[static_cast<size_t>(a)];
            const Outcome& ob = outs[static_cast<size_t>(b)];
            if (goal == Goal::ThreeStars && oa.items != ob.items) return oa.items > ob.items;
            return offLine(oa) < offLine(ob);
        });
        if (verbose && ok.empty())
            for (int i = 0; i < kFlightCount; ++i) {
                const Outcome& o = outs[static_cast<size_t>(i)];
                std::fprintf(stderr, "    bias %.0f, look %d: %s at frame %d, x %.0f, items %d\n", kFlights[i].bias,
                             kFlights[i].horizon, o.dead ? "dies" : o.missed ? "misses a pickup" : o.stalled ? "stalls" : "ends",
                             o.frame, o.x, o.items);
            }
        if (ok.empty()) return false;
        game.narrowest = std::min(game.narrowest, static_cast<int>(ok.size()));
        ++game.decisions;
        if (ok.size() > kKeep) ok.resize(kKeep);
        auto advance = [&](int i) {
            const Outcome o = stretch(game, point, kFlights[i]);
            if (good(o)) return finishHere(game);
            return !last && from(game, point + 1);
        };
        for (size_t k = 0; k + 1 < ok.size(); ++k) {
            auto found = inCopy<char>([&] { return static_cast<char>(advance(ok[k])); });
            if (found && *found) return true;
        }
        return advance(ok.back());
    }
};

struct Args {
    std::vector<std::string> levels;
    std::string outDir = ".";
    std::string name;  // replay name stem; default "level" + the level
    std::optional<uint64_t> seed;  // default: kStorySeed, or the game's own for a tap-to-fly level
    long budget = 3'000'000;
    bool finishOnly = false;
    std::string check;   // play this replay and print its outcome instead of searching
    std::string report;  // write the difficulty table into this file ("-": print it)
    std::string replays = "tests/replays";  // where the report reads the routes
};

std::string stemOf(const Args& a, const std::string& level) {
    if (!a.name.empty()) return a.name;
    if (level.ends_with(".tmj")) return std::filesystem::path(level).stem().string();
    return "level" + level;
}

app::RunOptions sessionOptions(const std::filesystem::path& tmp, const std::string& level,
                               std::optional<uint64_t> seed) {
    app::RunOptions o;
    o.prefsFile = (tmp / "prefs.sqlite").string();
    o.scene = level;
    o.headless = true;
    o.seed = seed.value_or(kStorySeed);
    return o;
}

std::filesystem::path scratchFolder() {
    const std::filesystem::path tmp = std::filesystem::temp_directory_path() /
                                      ("zolbar-autoplay-" + std::to_string(getpid()));
    std::filesystem::create_directories(tmp);
    return tmp;
}

// Plays a replay as the game would (its own pop-up taps, no search) and says how it ends.
int check(const Args& a, const std::string& level) {
    const std::filesystem::path tmp = scratchFolder();
    int status = 2;
    {
        app::GameSession session(sessionOptions(tmp, level, a.seed));
        log::Capture capture;
        std::string error;
        bool tapToFly = false;
        ReplayLoad load = ReplayReader::load(a.check);
        if (!load.ok()) {
            std::fprintf(stderr, "%s\n", load.error.c_str());
        } else if (!startLevel(session, level, a.seed, tapToFly, error)) {
            std::fprintf(stderr, "level %s: %s\n", level.c_str(), error.c_str());
        } else {
            Game game;
            game.session = &session;
            game.capture = &capture;
            game.closePopUps = false;
            game.tapToFly = tapToFly;
            session.setLiveInput([&game](InputState& in) { game.feed(in); });
            if (Score::Instance) game.startLife = Score::Instance->life;
            game.plan = load.events;
            const int last = game.plan.empty() ? 0 : game.plan.back().frame;
            const Outcome out = game.run(std::max(20000, last + 2000), 0, true);
            const Score* s = Score::Instance.get();
            std::string hurt;
            if (out.lostLife && !out.dead) hurt = ", lost a life at frame " + std::to_string(out.lostLifeFrame);
            std::printf("level %s: %s at frame %d, x %.0f, books %d of %d, challahs %d of %d%s%s\n", level.c_str(),
                        out.finished ? "finished" : out.dead ? "died" : out.stalled ? "stalled" : "ran out",
                        out.frame, out.x, s ? s->books : 0, s ? s->MaxBooksNum : 0, s ? s->halas : 0,
                        s ? s->MaxHalasNum : 0, out.allItems ? ", three stars" : "", hurt.c_str());
            if (s) std::printf("score %d (the level's top score %d)\n", s->score, s->topScore);
            status = 0;
        }
    }
    std::filesystem::remove_all(tmp);
    return status;
}

int solve(const Args& a, const std::string& level) {
    const std::filesystem::path tmp = scratchFolder();
    app::GameSession session(sessionOptions(tmp, level, a.seed));
    log::Capture capture;
    std::string error;
    bool tapToFly = false;
    if (!startLevel(session, level, a.seed, tapToFly, error)) {
        std::fprintf(stderr, "level %s: %s\n", level.c_str(), error.c_str());
        std::filesystem::remove_all(tmp);
        return 2;
    }
    Game game;
    game.session = &session;
    game.capture = &capture;
    game.tapToFly = tapToFly;
    session.setLiveInput([&game](InputState& in) { game.feed(in); });
    game.add(kStartTapFrame, InputEvent::tap({640, 360}));

    if (Score::Instance) game.startLife = Score::Instance->life;
    game.run(kStartTapFrame + 1, 0);
    bool found[2] = {false, false};
    std::string stats;
    long frames[2] = {0, 0};
    const Goal goals[2] = {Goal::Finish, Goal::ThreeStars};
    const char* suffix[2] = {kFinishSuffix, kStarsSuffix};
    for (int g = 0; g < (a.finishOnly ? 1 : 2); ++g) {
        const long before = shared->frames.load();
        shared->budget = before + a.budget;
        const std::string resultFile = (tmp / "route.jsonl").string();
        std::filesystem::remove(resultFile);
        std::optional<char> ok;
        if (tapToFly) {
            FlightSearch search{goals[g], resultFile};
            ok = inCopy<char>([&] {
                FlightSearch::plot(game, goals[g] == Goal::ThreeStars);
                game.watchPickups = goals[g] == Goal::ThreeStars;
                game.missedBehind = kFlownPast;
                return static_cast<char>(search.from(game, 0));
            });
        } else {
            game.watchPickups = goals[g] == Goal::ThreeStars;
            Search search{goals[g], resultFile};
            ok = inCopy<char>([&] { return static_cast<char>(search.from(game)); });
        }
        found[g] = ok && *ok && std::filesystem::exists(resultFile);
        frames[g] = shared->frames.load() - before;
        if (g == 0 && found[0]) {
            long end = 0, moves = 0, window = 0;
            std::ifstream(resultFile + ".stats") >> end >> moves >> window;
            if (tapToFly)
                stats = " (" + std::to_string(end) + " frames to the end, " + std::to_string(moves) +
                        " stretches flown)";
            else
                stats = " (" + std::to_string(end) + " frames to the end, " + std::to_string(moves) +
                        " moves decided, the narrowest window " + std::to_string(window) + " frames wide)";
        }
        if (found[g])
            std::filesystem::copy_file(resultFile, routeFile(a.outDir, stemOf(a, level), suffix[g]),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    if (found[0]) {
        SearchRecord record{frames[0], a.finishOnly ? -1 : frames[1], !a.finishOnly && found[1]};
        writeSearchRecord(routeFile(a.outDir, stemOf(a, level), kSearchSuffix), record);
    }
    std::printf("level %s: finishing route %s%s, three-star route %s, %ld frames simulated\n", level.c_str(),
                found[0] ? "found" : "none (cannot be finished)", stats.c_str(),
                a.finishOnly ? "not searched" : found[1] ? "found" : "none", frames[0] + frames[1]);
    std::fflush(stdout);
    std::filesystem::remove_all(tmp);
    return found[0] ? 0 : 1;
}

int usage() {
    std::fprintf(stderr,
                 "usage: zolbar_autoplay [--out DIR] [--name STEM] [--seed N] [--budget FRAMES] "
                 "[--finish-only] [--verbose] [--check REPLAY] LEVEL...\n"
                 "       zolbar_autoplay --report FILE|- [--replays DIR] [LEVEL...]\n"
                 "  LEVEL is a build index or a Tiled map; writes STEM-finish.jsonl, STEM-stars.jsonl\n"
                 "  and STEM-search.json (what the search cost) into DIR. --report writes the\n"
                 "  difficulty table of levels 1 to 30 (or the LEVELs given) from the routes in\n"
                 "  DIR (default tests/replays) between the table's marks in FILE\n");
    return 2;
}

}  // namespace
}  // namespace zb::autoplay

int main(int argc, char** argv) {
    using namespace zb::autoplay;
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        std::optional<std::string> v;
        if (arg == "--out" && (v = value())) a.outDir = *v;
        else if (arg == "--name" && (v = value())) a.name = *v;
        else if (arg == "--seed" && (v = value())) a.seed = std::strtoull(v->c_str(), nullptr, 10);
        else if (arg == "--budget" && (v = value())) a.budget = std::strtol(v->c_str(), nullptr, 10);
        else if (arg == "--check" && (v = value())) a.check = *v;
        else if (arg == "--report" && (v = value())) a.report = *v;
        else if (arg == "--replays" && (v = value())) a.replays = *v;
        else if (arg == "--finish-only") a.finishOnly = true;
        else if (arg == "--verbose") verbose = true;
        else if (!arg.starts_with("--")) a.levels.push_back(arg);
        else return usage();
    }
    if (a.report.empty() && (a.levels.empty() || (!a.name.empty() && a.levels.size() > 1))) return usage();
    // No sound device: a copy of the game must not share one with the game it was copied from.
    setenv("SDL_AUDIODRIVER", "autoplay-silent", 1);
    zb::log::setStderrEnabled(false);
    void* mem = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mem == MAP_FAILED) return 2;
    shared = new (mem) Shared();
    shared->budget = 1L << 62;
    if (!a.report.empty()) return writeReport(a.report, a.replays, a.levels);
    int status = 0;
    for (const std::string& level : a.levels) status = std::max(status, a.check.empty() ? solve(a, level) : check(a, level));
    return status;
}
