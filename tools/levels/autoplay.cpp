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
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "data/level_progress.hpp"
#include "level/manager.hpp"
#include "level/player_controller.hpp"
#include "level/score.hpp"
#include "platform/character_mover.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/replay.hpp"
#include "world/book.hpp"
#include "world/hala.hpp"

namespace zb::autoplay {
namespace {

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

enum class Goal { Finish, ThreeStars };

// One move: key presses at frames relative to its start.
struct Move {
    const char* name;
    std::vector<std::pair<int, std::pair<const char*, bool>>> keys;  // offset, key, down
    int length() const { return keys.empty() ? 0 : keys.back().first; }
};

std::vector<Move> moves() {
    auto press = [](int at, const char* key, int hold) {
        return std::vector<std::pair<int, std::pair<const char*, bool>>>{{at, {key, true}},
                                                                         {at + hold, {key, false}}};
    };
    auto join = [](auto a, const auto& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    std::vector<Move> m;
    m.push_back({"jump", press(0, "w", 2)});
    for (int gap : {10, 18, 28}) m.push_back({"double jump", join(press(0, "w", 2), press(gap, "w", 2))});
    m.push_back({"hit", press(0, "d", 2)});
    for (int gap : {8, 20}) m.push_back({"jump and hit", join(press(0, "w", 2), press(gap, "d", 2))});
    m.push_back({"double jump and slam", join(join(press(0, "w", 2), press(14, "w", 2)), press(34, "d", 2))});
    for (int hold : {30, 70}) m.push_back({"slide", press(0, "s", hold)});
    return m;
}

struct Shared {  // in memory shared by every copy of the game
    std::atomic<long> frames{0};
    long budget = 0;
};
Shared* shared = nullptr;
bool verbose = false;

struct Outcome {
    bool dead = false, finished = false, stalled = false;
    bool missed = false;      // a book or challah was left behind (watched for the stars)
    int frame = 0;         // where the run stopped
    float x = 0;           // the hero's furthest position
    float groundedX = -1e9f;  // the furthest position he stood on after the move
    int items = 0;         // books and challahs taken so far
    bool allItems = false;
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

    // True when a book or challah lies far behind the hero: the stars are lost on this route.
    bool pickupLeftBehind() const {
        const PlayerController* p = PlayerController::Instance.get();
        if (!p) return false;
        const float limit = p->transform().position().x - kMissedBehind;
        for (GameObject* root : session->engine().roots()) {
            if (root->isDestroyed()) continue;
            for (const Book* b : root->GetComponentsInChildren<Book>())
                if (b->transform().position().x < limit) {
                    if (verbose)
                        std::fprintf(stderr, "    book at %.0f,%.0f left behind\n", b->transform().position().x,
                                     b->transform().position().y);
                    return true;
                }
            for (const Hala* h : root->GetComponentsInChildren<Hala>())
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
    void add(const Move& m, int at) {
        for (const auto& [offset, key] : m.keys) add(at + offset, InputEvent::keyEvent(key.first, key.second));
    }

    void feed(InputState& in) {
        for (; applied < plan.size() && plan[applied].frame <= frame; ++applied) {
            const InputEvent& e = plan[applied].event;
            if (e.kind == InputEvent::Kind::Tap && e.position) in.onTap(e.position->x, e.position->y);
            else in.apply(e);
        }
    }

    int items() const { return Score::Instance ? Score::Instance->books + Score::Instance->halas : 0; }
    bool allItems() const {
        const Score* s = Score::Instance.get();
        return s && s->books >= s->MaxBooksNum && s->halas >= s->MaxHalasNum;
    }
    bool alive() const {
        const PlayerController* p = PlayerController::Instance.get();
        const Score* s = Score::Instance.get();
        return p && p->playerAlive && s && s->life >= startLife;
    }
    bool ended() const {
        const Manager* m = Manager::Instance.get();
        return m && session->prefs().GetInt(progress::LevelKey(m->CurrentLevel + 1)) > nextLevelWas;
    }

    // One frame; pop-ups that open are closed on time.
    void step() {
        session->frame(app::kHeadlessStep);
        ++frame;
        shared->frames.fetch_add(1, std::memory_order_relaxed);
        const size_t shown = capture->count("pop-up");
        if (shown > popUpsSeen) {
            popUpsSeen = shown;
            add(frame + kPopUpCloseDelay - 1, InputEvent::tap({640, 160}));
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

    // Runs until the hero dies, stalls or ends the level, or until frame `until`.
    Outcome run(int until, int moveEnd) {
        Outcome o;
        while (frame < until) {
            step();
            if (!alive()) {
                o.dead = true;
                break;
            }
            if (ended()) {
                o.finished = true;
                // The stars are written once the end menu has counted the books and challahs.
                const int level = Manager::Instance ? Manager::Instance->CurrentLevel : 0;
                for (int i = 0; i < kEndSettle; ++i) step();
                const auto stars = progress::ParseMission(session->prefs().GetString(progress::MissionKey(level)));
                o.frame = frame;
                o.x = bestX;
                o.items = items();
                o.allItems = stars[0] && stars[1] && stars[2];
                return o;
            }
            if (frame - lastProgressFrame > kStallFrames) {
                o.stalled = true;
                break;
            }
            if (watchPickups && frame % 4 == 0 && pickupLeftBehind()) {
                o.missed = true;
                break;
            }
            const PlayerController* p = PlayerController::Instance.get();
            if (p && frame > moveEnd && p->controller && p->controller->isGrounded())
                o.groundedX = std::max(o.groundedX, p->transform().position().x);
        }
        o.frame = frame;
        o.x = bestX;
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

// The search from the game's current frame. True when `game.plan` now reaches the goal; it is
// then written to `result` (the file the copies report through).
struct Search {
    Goal goal;
    std::string resultFile;
    std::vector<Move> all = moves();

    bool good(const Outcome& o) const { return o.finished && (goal == Goal::Finish || o.allItems); }

    bool finishHere(Game& game) {
        std::ofstream out(resultFile, std::ios::trunc);
        for (const ReplayEvent& e : game.plan) out << ToJsonLine(e) << '\n';
        std::ofstream(resultFile + ".stats", std::ios::trunc)
            << game.frame - kEndSettle << ' ' << game.decisions << ' ' << (game.decisions ? game.narrowest : 0) << '\n';
        return static_cast<bool>(out);
    }

    struct Try {
        int move, at, until;
    };
    // Tries each move in its own copy, a few copies at a time.
    std::vector<Outcome> tryAll(Game& game, const std::vector<Try>& tries) {
        std::vector<Outcome> out(tries.size());
        for (Outcome& o : out) o.dead = true;
        const size_t width = 8;
        for (size_t first = 0; first < tries.size(); first += width) {
            std::vector<std::pair<pid_t, int>> running;
            for (size_t i = first; i < std::min(tries.size(), first + width); ++i) {
                int fds[2];
                if (pipe(fds) != 0) break;
                std::fflush(nullptr);
                const pid_t pid = fork();
                if (pid == 0) {
                    close(fds[0]);
                    const Try& t = tries[i];
                    if (t.move >= 0) game.add(all[static_cast<size_t>(t.move)], t.at);
                    const int moveEnd = t.move >= 0 ? t.at + all[static_cast<size_t>(t.move)].length() : game.frame;
                    Outcome o = game.run(t.until, moveEnd);
                    if (write(fds[1], &o, sizeof o) != static_cast<ssize_t>(sizeof o)) _exit(1);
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
                Outcome o;
                if (read(running[k].second, &o, sizeof o) == static_cast<ssize_t>(sizeof o)) out[first + k] = o;
                close(running[k].second);
                waitpid(running[k].first, nullptr, 0);
            }
        }
        return out;
    }

    Outcome tryMove(Game& game, int move, int at, int until) {
        auto o = inCopy<Outcome>([&] {
            if (move >= 0) game.add(all[static_cast<size_t>(move)], at);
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
            const Move& m = all[static_cast<size_t>(c.move)];
            game.add(m, c.at);
            game.run(c.at + m.length() + 1, 0);
        }
        if (good(c.out) && c.out.frame <= game.frame) return true;
        return game.alive();
    }
};

struct Args {
    std::vector<std::string> levels;
    std::string outDir = ".";
    std::string name;  // replay name stem; default "level" + the level
    uint64_t seed = 3;
    long budget = 3'000'000;
    bool finishOnly = false;
    std::string check;  // play this replay and print its outcome instead of searching
};

std::string stemOf(const Args& a, const std::string& level) {
    if (!a.name.empty()) return a.name;
    if (level.ends_with(".tmj")) return std::filesystem::path(level).stem().string();
    return "level" + level;
}

// Starts the level in a fresh session; the run's progress stays in memory.
bool startLevel(app::GameSession& session, const std::string& level, std::string& error) {
    if (!session.start(error)) return false;
    session.engine().setService<Prefs>(std::make_shared<Prefs>(Prefs::inMemory()));
    if (!session.engine().loadSceneNow(level)) {
        error = "cannot load " + level;
        return false;
    }
    return true;
}

int solve(const Args& a, const std::string& level) {
    const std::filesystem::path tmp = std::filesystem::temp_directory_path() /
                                      ("zolbar-autoplay-" + std::to_string(getpid()));
    std::filesystem::create_directories(tmp);
    app::RunOptions o;
    o.prefsFile = (tmp / "prefs.sqlite").string();
    o.scene = level;
    o.headless = true;
    o.seed = a.seed;
    app::GameSession session(o);
    log::Capture capture;
    std::string error;
    if (!startLevel(session, level, error)) {
        std::fprintf(stderr, "level %s: %s\n", level.c_str(), error.c_str());
        std::filesystem::remove_all(tmp);
        return 2;
    }
    Game game;
    game.session = &session;
    game.capture = &capture;
    session.setLiveInput([&game](InputState& in) { game.feed(in); });
    game.add(kStartTapFrame, InputEvent::tap({640, 360}));

    if (!a.check.empty()) {
        ReplayLoad load = ReplayReader::load(a.check);
        if (!load.ok()) {
            std::fprintf(stderr, "%s\n", load.error.c_str());
            return 2;
        }
        game.plan = load.events;
        Outcome out = game.run(20000, 0);
        const Score* s = Score::Instance.get();
        std::printf("level %s: %s at frame %d, x %.0f, books %d of %d, challahs %d of %d%s\n", level.c_str(),
                    out.finished ? "finished" : out.dead ? "died" : out.stalled ? "stalled" : "ran out",
                    out.frame, out.x, s ? s->books : 0, s ? s->MaxBooksNum : 0, s ? s->halas : 0,
                    s ? s->MaxHalasNum : 0, out.allItems ? ", three stars" : "");
        if (s) std::printf("score %d (the level's top score %d)\n", s->score, s->topScore);
        std::filesystem::remove_all(tmp);
        return 0;
    }

    if (Score::Instance) game.startLife = Score::Instance->life;
    game.run(kStartTapFrame + 1, 0);
    bool found[2] = {false, false};
    std::string stats;
    long frames[2] = {0, 0};
    const Goal goals[2] = {Goal::Finish, Goal::ThreeStars};
    const char* suffix[2] = {"-finish.jsonl", "-stars.jsonl"};
    for (int g = 0; g < (a.finishOnly ? 1 : 2); ++g) {
        const long before = shared->frames.load();
        shared->budget = before + a.budget;
        game.watchPickups = goals[g] == Goal::ThreeStars;
        Search search{goals[g], (tmp / "route.jsonl").string()};
        std::filesystem::remove(search.resultFile);
        auto ok = inCopy<char>([&] { return static_cast<char>(search.from(game)); });
        found[g] = ok && *ok && std::filesystem::exists(search.resultFile);
        frames[g] = shared->frames.load() - before;
        if (g == 0 && found[0]) {
            long end = 0, moves = 0, window = 0;
            std::ifstream(search.resultFile + ".stats") >> end >> moves >> window;
            stats = " (" + std::to_string(end) + " frames to the end, " + std::to_string(moves) + " moves decided, the narrowest window " +
                    std::to_string(window) + " frames wide)";
        }
        if (found[g])
            std::filesystem::copy_file(search.resultFile,
                                       std::filesystem::path(a.outDir) / (stemOf(a, level) + suffix[g]),
                                       std::filesystem::copy_options::overwrite_existing);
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
                 "  LEVEL is a build index or a Tiled map; writes STEM-finish.jsonl and "
                 "STEM-stars.jsonl into DIR\n");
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
        else if (arg == "--finish-only") a.finishOnly = true;
        else if (arg == "--verbose") verbose = true;
        else if (!arg.starts_with("--")) a.levels.push_back(arg);
        else return usage();
    }
    if (a.levels.empty() || (!a.name.empty() && a.levels.size() > 1)) return usage();
    // No sound device: a copy of the game must not share one with the game it was copied from.
    setenv("SDL_AUDIODRIVER", "autoplay-silent", 1);
    zb::log::setStderrEnabled(false);
    void* mem = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mem == MAP_FAILED) return 2;
    shared = new (mem) Shared();
    int status = 0;
    for (const std::string& level : a.levels) status = std::max(status, solve(a, level));
    return status;
}
