// The difficulty report. Each level's row comes from playing its committed routes back in copies
// of the game, so regenerating the table costs seconds, not a search:
// - the finishing route gives the length, the books and challahs, and its moves (clusters of
//   presses); a move is required when the route without it dies, loses a life or is held up
//   before the check point (the move's frame + kWindow + kHorizon); its window is how many start
//   frames, every kAtStep frames within kWindow either side of the route's, still get through;
// - the naive runner plays each stretch of the route from the frame after one move to the start
//   of the next one, from where the route stands, and only jumps at pits;
// - the three-star route (or the finishing one) says whether all three stars are earned;
// - the search record beside the routes gives the frames the search simulated.
#include "autoplay_report.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "autoplay_game.hpp"
#include "hopper/pipe_hopper.hpp"
#include "hopper/spikes_hopper.hpp"
#include "platform/resources.hpp"

namespace zb::autoplay {

void writeSearchRecord(const std::string& file, const SearchRecord& r) {
    const nlohmann::json j = {{"finishFrames", r.finishFrames}, {"starsFrames", r.starsFrames}, {"starsFound", r.starsFound}};
    std::ofstream(file, std::ios::trunc) << j.dump(1) << '\n';
}

std::optional<SearchRecord> readSearchRecord(const std::string& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    SearchRecord r;
    r.finishFrames = j.value("finishFrames", -1L);
    r.starsFrames = j.value("starsFrames", -1L);
    r.starsFound = j.value("starsFound", false);
    return r;
}

namespace {

constexpr int kStoryLevels = 30;
constexpr float kTileWidth = 128;       // a pit's near edge is the far side of its edge tile
constexpr float kGroundSpikeTop = 100;  // spikes lower than this stand on the ground

// A map object's family, by the prefab it is made from (the first prefix that matches).
struct Family {
    const char* prefab;
    const char* name;
};
constexpr Family kFamilies[] = {
    {"Prefabs/Level/PitEdgeRight", "pits"},
    {"Prefabs/Level/Step", "steps"},
    {"Prefabs/Level/Platform", "platforms"},
    {"Prefabs/Level/Box", "boxes"},
    {"Collect/CollectAngelOfBooks", "angel"},
    {"Collect/CollectHandOfGod", "hand"},
    {"Collect/CollectMessiah", "Messiah"},
    {"Collect/MagenDavid", "Messiah"},
    {"Collect/Tfilin", "tefillin"},
    {"Collect/Bomb", "bombs"},
    {"Collect/CollectHollyTorah", "Torah"},
    {"Prefabs/Level/Kuzak", "Cossacks"},
    {"Prefabs/Level/Babushka", "babushkas"},
    {"Prefabs/Level/Thorns", "thorns"},
    {"Prefabs/Level/Hay", "hay"},
    {"Prefabs/Level/GroundBump", "bumps"},
    {"Prefabs/Level/HazirBump", "pigs"},
    {"Prefabs/Level/PigMud", "pig mud"},
    {"Prefabs/Level/Barn", "barns"},
    {"Prefabs/Level/SlideIn", "slide passages"},
    {"Prefabs/Level/Cave", "caves"},
    {"Prefabs/Level/Dive", "dive"},
    {"Prefabs/Level/Sign", "lessons"},
    {"Prefabs/Hopper/MainScripts", "pipes"},
    {"Prefabs/Hopper/SpikesHanging", "hanging spikes"},
    {"Prefabs/Hopper/Spikes", "spikes"},
};

// One row of the table; plain data, since it comes back from a copy of the game through a pipe.
struct Row {
    bool built = false, hasRoute = false, finished = false, tapToFly = false;
    bool routeHurt = false;  // the finishing route itself loses a life
    char families[200] = {};
    int length = 0, moves = 0, required = 0, narrowest = -1, naiveDeaths = 0, books = 0, challahs = 0;
    enum Stars : int { NotFound, OnFinishRoute, OnStarsRoute, StarsRouteFails } stars = NotFound;
    long searchFrames = -1;
    bool searchRecorded = false;
};

// The cells of the last column of the table being replaced, by level: what earlier searches
// cost, kept for levels that have no search record yet.
std::map<int, std::string> earlierRows(const std::string& table) {
    std::map<int, std::string> rows;
    std::istringstream in(table);
    for (std::string row; std::getline(in, row);)
        if (row.starts_with("| ") && row.size() > 2 && std::isdigit(static_cast<unsigned char>(row[2])))
            rows[std::atoi(row.c_str() + 2)] = row;
    return rows;
}

std::map<int, std::string> earlierCosts(const std::string& table) {
    std::map<int, std::string> costs;
    for (const auto& [level, row] : earlierRows(table)) {
        const size_t end = row.find_last_of('|');
        const size_t begin = row.find_last_of('|', end - 1);
        if (begin == std::string::npos || end == begin) continue;
        std::string cell = row.substr(begin + 1, end - begin - 1);
        cell.erase(0, cell.find_first_not_of(' '));
        cell.erase(cell.find_last_not_of(' ') + 1);
        if (!cell.empty() && std::isdigit(static_cast<unsigned char>(cell[0]))) costs[level] = cell;
    }
    return costs;
}

void copyText(char* to, size_t size, const std::string& text) {
    std::strncpy(to, text.c_str(), size - 1);
    to[size - 1] = '\0';
}

// The build list's map for story level `n`, or nothing if its slot is empty.
std::optional<std::string> mapOf(int n) {
    const auto text = resources::readText(resources::resolve("scenes/build.json"));
    if (!text) return std::nullopt;
    const auto build = nlohmann::json::parse(*text, nullptr, false);
    if (!build.is_object() || !build.contains("scenes")) return std::nullopt;
    const auto& scenes = build["scenes"];
    if (n < 0 || n >= static_cast<int>(scenes.size()) || !scenes[static_cast<size_t>(n)].is_string()) return std::nullopt;
    return scenes[static_cast<size_t>(n)].get<std::string>();
}

struct MapFacts {
    std::string families;
    std::vector<float> pitEdges;
};

void collectObjects(const nlohmann::json& layers, std::vector<std::pair<float, std::string>>& out) {
    for (const auto& layer : layers) {
        if (layer.contains("layers")) collectObjects(layer["layers"], out);
        if (!layer.contains("objects")) continue;
        for (const auto& o : layer["objects"]) {
            std::string type = o.value("type", "");
            if (type.empty()) type = o.value("class", "");
            out.push_back({o.value("x", 0.0f), type});
        }
    }
}

MapFacts readMap(const std::string& file) {
    MapFacts facts;
    const auto text = resources::readText(resources::resolve(file));
    if (!text) return facts;
    const auto map = nlohmann::json::parse(*text, nullptr, false);
    if (!map.is_object() || !map.contains("layers")) return facts;
    std::vector<std::pair<float, std::string>> objects;
    collectObjects(map["layers"], objects);
    std::map<std::string, float> firstAt;
    for (const auto& [x, type] : objects) {
        if (type == "Prefabs/Level/PitEdgeRight") facts.pitEdges.push_back(x + kTileWidth);
        for (const Family& f : kFamilies) {
            if (!type.starts_with(f.prefab)) continue;
            auto it = firstAt.find(f.name);
            if (it == firstAt.end() || x < it->second) firstAt[f.name] = x;
            break;
        }
    }
    std::vector<std::pair<float, std::string>> order;
    for (const auto& [name, x] : firstAt) order.push_back({x, name});
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < order.size(); ++i) facts.families += (i ? ", " : "") + order[i].second;
    std::sort(facts.pitEdges.begin(), facts.pitEdges.end());
    return facts;
}

// A running level for the report, in a session of its own.
struct Playback {
    std::filesystem::path tmp;
    std::optional<app::GameSession> session;
    log::Capture capture;
    Game game;
    bool tapToFly = false;

    bool start(const std::string& level, const std::vector<ReplayEvent>& plan) {
        tmp = std::filesystem::temp_directory_path() / ("zolbar-autoplay-" + std::to_string(getpid()));
        std::filesystem::create_directories(tmp);
        app::RunOptions o;
        o.prefsFile = (tmp / "prefs.sqlite").string();
        o.scene = level;
        o.headless = true;
        o.seed = kStorySeed;
        session.emplace(o);
        std::string error;
        if (!startLevel(*session, level, std::nullopt, tapToFly, error)) return false;
        game.session = &*session;
        game.capture = &capture;
        game.closePopUps = false;
        game.tapToFly = tapToFly;
        session->setLiveInput([this](InputState& in) { game.feed(in); });
        if (Score::Instance) game.startLife = Score::Instance->life;
        game.plan = plan;
        return true;
    }
    ~Playback() {
        session.reset();
        if (!tmp.empty()) std::filesystem::remove_all(tmp);
    }
};

std::vector<ReplayEvent> loadRoute(const std::string& file) {
    ReplayLoad load = ReplayReader::load(file);
    return load.ok() ? load.events : std::vector<ReplayEvent>{};
}

// The route's moves: clusters of the player's own presses (keys; on a tap-to-fly level the
// taps after the start). A press joins the move before it while a key is held or within
// kJoin frames of that move's last event.
constexpr int kJoin = 30;
std::vector<std::vector<size_t>> movesOf(const std::vector<ReplayEvent>& plan, bool tapToFly) {
    std::vector<std::vector<size_t>> moves;
    int held = 0, lastFrame = -1000;
    for (size_t i = 0; i < plan.size(); ++i) {
        const InputEvent& e = plan[i].event;
        const bool control = e.kind == InputEvent::Kind::Key || (tapToFly && e.kind == InputEvent::Kind::Tap && i > 0);
        if (!control) continue;
        const bool joins = !moves.empty() && !tapToFly && (held > 0 || plan[i].frame - lastFrame <= kJoin);
        if (!joins) moves.emplace_back();
        moves.back().push_back(i);
        if (e.kind == InputEvent::Kind::Key) held = std::max(0, held + (e.down ? 1 : -1));
        lastFrame = plan[i].frame;
    }
    return moves;
}

// The plan with one move's events moved by `shift` frames (or dropped), in frame order.
std::vector<ReplayEvent> altered(const std::vector<ReplayEvent>& plan, const std::vector<size_t>& move,
                                 std::optional<int> shift) {
    std::vector<ReplayEvent> out;
    for (size_t i = 0; i < plan.size(); ++i) {
        const bool inMove = std::find(move.begin(), move.end(), i) != move.end();
        if (!inMove) out.push_back(plan[i]);
        else if (shift) out.push_back({plan[i].frame + *shift, plan[i].event});
    }
    std::stable_sort(out.begin(), out.end(), [](const ReplayEvent& a, const ReplayEvent& b) { return a.frame < b.frame; });
    return out;
}

// Puts a new plan in place from the current frame on (the events before it were applied).
void replan(Game& game, std::vector<ReplayEvent> plan) {
    game.plan = std::move(plan);
    game.applied = static_cast<size_t>(
        std::count_if(game.plan.begin(), game.plan.end(), [&](const ReplayEvent& e) { return e.frame < game.frame; }));
}

constexpr float kBehindRoute = 150;  // a run this far behind the route by the same frame is held up

struct FirstPass {
    bool started = false, finished = false, hurt = false, allItems = false;
    int length = 0, hurtFrame = -1, books = 0, challahs = 0, groundObstacles = 0;
};

void analyseRoute(const std::string& level, const std::string& finish, const MapFacts& facts, Row& row) {
    const std::vector<ReplayEvent> route = loadRoute(finish);
    if (route.empty()) return;
    row.hasRoute = true;

    // The route as the game plays it: how long, what it takes, whether it gets hurt.
    FirstPass first{};
    first = inCopy<FirstPass>([&] {
                FirstPass f{};
                Playback play;
                if (!play.start(level, route)) return f;
                f.started = true;
                const int last = route.back().frame;
                const Outcome o = play.game.run(std::max(20000, last + 2000), 0, true);
                f.finished = o.finished;
                f.allItems = o.allItems;
                f.length = o.finished ? o.frame - kEndSettle : o.frame;
                f.hurt = o.lostLife;
                f.hurtFrame = o.lostLifeFrame;
                if (const Score* s = Score::Instance.get()) {
                    f.books = s->MaxBooksNum;
                    f.challahs = s->MaxHalasNum;
                }
                // On a tap-to-fly level a runner who cannot fly dies at every pipe and at the
                // spikes on the ground.
                for (Object* root : play.session->engine().roots()) {
                    if (root->isDestroyed()) continue;
                    if (root->component<PipeHopper>()) ++f.groundObstacles;
                    for (const SpikesHopper* s : root->componentsBelow<SpikesHopper>())
                        if (s->transform().position().y < kGroundSpikeTop) ++f.groundObstacles;
                }
                return f;
            }).value_or(FirstPass{});
    if (!first.started) return;
    row.finished = first.finished;
    row.routeHurt = first.hurt;
    row.length = first.length;
    row.books = first.books;
    row.challahs = first.challahs;
    if (first.finished && first.allItems) row.stars = Row::OnFinishRoute;

    Playback play;
    if (!play.start(level, route)) return;
    Game& game = play.game;
    const auto moves = movesOf(route, play.tapToFly);
    std::vector<bool> control(route.size(), false);
    for (const auto& m : moves)
        for (size_t i : m) control[i] = true;
    row.moves = static_cast<int>(moves.size());
    row.tapToFly = play.tapToFly;
    if (play.tapToFly) row.naiveDeaths = first.groundObstacles;

    const int routeEnd = first.length;
    const int hurtLimit = first.hurt ? first.hurtFrame - 1 : 1 << 30;
    int narrowest = 1 << 30;
    for (size_t i = 0; i < moves.size(); ++i) {
        const int firstFrame = route[moves[i].front()].frame;
        const int checkAt = std::min({firstFrame + kWindow + kHorizon, hurtLimit, routeEnd});
        const int stretchFrom = i == 0 ? kStartTapFrame + 1 : route[moves[i - 1].back()].frame + 1;
        const int stretchTo = std::min(i + 1 < moves.size() ? route[moves[i + 1].front()].frame : routeEnd, hurtLimit);
        const int from = std::min(stretchFrom, firstFrame - kWindow);
        if (from > game.frame) game.run(from, 0, true);
        if (!game.alive() || checkAt <= firstFrame) break;
        std::vector<int> shifts;
        for (int d = -kWindow; d <= kWindow; d += kAtStep)
            if (firstFrame + d >= game.frame) shifts.push_back(d);
        const bool naiveHere = !play.tapToFly && stretchTo > stretchFrom;
        const size_t jobs = 1 + shifts.size() + (naiveHere ? 1 : 0);
        // Job 0 is the route itself to the check point and job 1 to the stretch's end: how far
        // the others must get. Then the route without the move, the shifted moves, the naive runner.
        Outcome failed;
        failed.dead = true;
        const std::vector<Outcome> outs = inCopies<Outcome>(jobs + 2, failed, [&](size_t j) -> Outcome {
            if (j < 2) return game.run(j == 0 ? checkAt : stretchTo, 0);
            if (j == 2) {
                replan(game, altered(route, moves[i], std::nullopt));
                return game.run(checkAt, 0);
            }
            if (j < 3 + shifts.size()) {
                replan(game, altered(route, moves[i], shifts[j - 3]));
                return game.run(checkAt, 0);
            }
            // The naive runner takes over where the route stands after its previous move.
            if (stretchFrom > game.frame) game.run(stretchFrom, 0, true);
            std::vector<ReplayEvent> own;
            for (size_t k = 0; k < route.size(); ++k)
                if (route[k].frame < game.frame || !control[k]) own.push_back(route[k]);
            replan(game, std::move(own));
            game.naive.on = true;
            game.naive.count = static_cast<int>(std::min<size_t>(facts.pitEdges.size(), NaiveRunner::kMaxEdges));
            std::copy_n(facts.pitEdges.begin(), game.naive.count, game.naive.edges);
            return game.run(stretchTo, 0);
        });
        // Through: alive, and about as far as the route has come by then (a hero held up by a
        // step or a wall is no further on, though the stall is not called yet).
        auto through = [](const Outcome& o, const Outcome& route) {
            return o.finished || (!o.dead && !o.stalled && o.x >= route.x - kBehindRoute);
        };
        const bool required = !through(outs[2], outs[0]);
        int open = 0;
        for (size_t k = 0; k < shifts.size(); ++k) open += through(outs[3 + k], outs[0]) ? kAtStep : 0;
        const bool naiveDies = naiveHere && !through(outs.back(), outs[1]);
        if (required) {
            ++row.required;
            narrowest = std::min(narrowest, open);
        }
        if (naiveDies) ++row.naiveDeaths;
        if (verbose) {
            std::fprintf(stderr, "level %s: move %zu at %d: %s, window %d frames\n", level.c_str(), i, firstFrame,
                         required ? "required" : "not required", open);
            if (naiveDies)
                std::fprintf(stderr, "level %s: the naive runner %s at frame %d, x %.0f\n", level.c_str(),
                             outs.back().dead ? "dies" : "is held up", outs.back().frame, outs.back().x);
        }
    }
    row.narrowest = narrowest == 1 << 30 ? -1 : narrowest;
}

Row analyse(int n, const std::string& replays) {
    Row row;
    const std::optional<std::string> map = mapOf(n);
    if (!map) return row;
    row.built = true;
    const MapFacts facts = readMap(*map);
    copyText(row.families, sizeof row.families, facts.families);
    const std::string level = std::to_string(n);
    const std::string stem = "level" + level;
    analyseRoute(level, routeFile(replays, stem, kFinishSuffix), facts, row);
    const std::string stars = routeFile(replays, stem, kStarsSuffix);
    if (std::filesystem::exists(stars)) {
        const std::vector<ReplayEvent> route = loadRoute(stars);
        const bool earns = inCopy<char>([&]() -> char {
                               Playback play;
                               if (route.empty() || !play.start(level, route)) return 0;
                               const Outcome o = play.game.run(std::max(20000, route.back().frame + 2000), 0, true);
                               return o.finished && o.allItems ? 1 : 0;
                           }).value_or(0);
        row.stars = earns ? Row::OnStarsRoute : Row::StarsRouteFails;
    }
    if (auto record = readSearchRecord(routeFile(replays, stem, kSearchSuffix))) {
        row.searchRecorded = true;
        row.searchFrames = record->finishFrames + std::max(0L, record->starsFrames);
    }
    return row;
}

std::string thousands(long n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

std::string line(int n, const Row& r, const std::map<int, std::string>& earlier) {
    std::ostringstream s;
    s << "| " << n << " | ";
    if (!r.built) {
        s << "not built | | | | | | | | |";
        return s.str();
    }
    s << r.families << " | ";
    if (!r.hasRoute) {
        s << "no finishing route yet | | | | | | | |";
        return s.str();
    }
    char buf[64];
    if (r.finished) std::snprintf(buf, sizeof buf, "%d (%d s)", r.length, static_cast<int>(std::lround(r.length / 60.0)));
    else std::snprintf(buf, sizeof buf, "stops at %d", r.length);
    s << buf << " | " << r.required;
    if (r.moves != r.required) s << " of " << r.moves;
    std::snprintf(buf, sizeof buf, "%.1f", r.length > 0 ? r.required * 3600.0 / r.length : 0.0);
    s << " | " << buf << " | " << (r.narrowest < 0 ? std::string("–") : std::to_string(r.narrowest)) << " | "
      << r.naiveDeaths << " | " << r.books << " / " << r.challahs << " | ";
    switch (r.stars) {
        case Row::OnStarsRoute: s << "yes"; break;
        case Row::OnFinishRoute: s << "yes (finishing route)"; break;
        case Row::StarsRouteFails: s << "route fails"; break;
        case Row::NotFound: s << "not found"; break;
    }
    const auto before = earlier.find(n);
    s << " | "
      << (r.searchRecorded              ? thousands((r.searchFrames + 500) / 1000) + " k"
          : before != earlier.end() ? before->second
                                    : std::string("not recorded"))
      << " |";
    return s.str();
}

// Rows of `levels` measured now; the other levels keep their rows from `kept`.
std::string table(const std::vector<int>& levels, const std::string& replays, const std::map<int, std::string>& earlier,
                  const std::map<int, std::string>& kept = {}) {
    std::string t =
        "| Level | Families | Length (frames, s) | Required moves | Per minute | Narrowest window | Naive deaths | "
        "Books / challahs | Three stars | Frames simulated |\n"
        "|------:|----------|-------------------:|---------------:|-----------:|-----------------:|-------------:|"
        "-----------------:|-------------|-----------------:|\n";
    for (int n = 1; n <= kStoryLevels; ++n) {
        if (std::find(levels.begin(), levels.end(), n) == levels.end()) {
            if (auto k = kept.find(n); k != kept.end()) t += k->second + "\n";
            continue;
        }
        const Row row = inCopy<Row>([&] { return analyse(n, replays); }).value_or(Row{});
        t += line(n, row, earlier) + "\n";
        if (verbose) std::fprintf(stderr, "%s\n", line(n, row, earlier).c_str());
    }
    return t;
}

}  // namespace

int writeReport(const std::string& file, const std::string& replays, const std::vector<std::string>& given) {
    std::vector<int> levels;
    for (const std::string& l : given) {
        const int n = std::atoi(l.c_str());
        if (n < 1 || n > kStoryLevels) {
            std::fprintf(stderr, "the report takes story levels 1 to %d, not \"%s\"\n", kStoryLevels, l.c_str());
            return 2;
        }
        levels.push_back(n);
    }
    if (levels.empty())
        for (int n = 1; n <= kStoryLevels; ++n) levels.push_back(n);
    if (file == "-") {
        std::fputs(table(levels, replays, {}).c_str(), stdout);
        return 0;
    }
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read it\n", file.c_str());
        return 2;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const size_t begin = text.find(kTableBegin);
    const size_t end = text.find(kTableEnd);
    if (begin == std::string::npos || end == std::string::npos || end < begin) {
        std::fprintf(stderr, "%s: no difficulty table marks (\"%s\" and \"%s\")\n", file.c_str(), kTableBegin, kTableEnd);
        return 2;
    }
    const size_t after = begin + std::strlen(kTableBegin);
    const std::string old = text.substr(after, end - after);
    const std::string out =
        text.substr(0, after) + "\n" + table(levels, replays, earlierCosts(old), earlierRows(old)) + text.substr(end);
    std::ofstream(file, std::ios::trunc) << out;
    return 0;
}

}  // namespace zb::autoplay
