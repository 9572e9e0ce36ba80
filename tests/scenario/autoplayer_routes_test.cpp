// The routes of the story levels, found by the automatic player: every "levelN-finish.jsonl" in
// tests/replays ends level N and unlocks the next one, and every "levelN-stars.jsonl" also earns
// all three stars. The cases are the replay files themselves, so a new level's routes are proven
// as soon as they are committed; and every story level of the build list must have a finish route.
// A route that stops working says at which level and frame the hero died or stalled.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "levels/run_autoplay.hpp"
#include "scenario/prefs_dump.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

constexpr const char* kReplays = "tests/replays";
constexpr int kLastStoryLevel = 30;
constexpr int kAfterLastInput = 900;  // the end menu writes the stars five seconds after the end
// The tap-to-fly levels' routes are recorded without the seed and replayed by the Hopper tests.
bool tapToFly(int level) { return level == 10 || level == 20; }

struct Route {
    int level = 0;
    bool threeStars = false;
    std::string replay;
};

std::vector<Route> routesOnDisk() {
    std::vector<Route> routes;
    const std::regex name(R"(level(\d+)-(finish|stars)\.jsonl)");
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kReplays, ec)) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        if (!std::regex_match(file, m, name) || tapToFly(std::stoi(m[1]))) continue;
        routes.push_back({std::stoi(m[1]), m[2] == "stars", std::string(kReplays) + "/" + file});
    }
    std::sort(routes.begin(), routes.end(), [](const Route& a, const Route& b) { return a.replay < b.replay; });
    return routes;
}

int lastFrame(const std::string& replay) {
    std::ifstream in(replay);
    int last = 0;
    for (std::string line; std::getline(in, line);) {
        auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object()) last = std::max(last, event.value("frame", 0));
    }
    return last;
}

std::string unlockKey(int level) {
    return (level < 10 ? "Level0" : "Level") + std::to_string(level);
}

// A failing case prints as its file, not as bytes.
void PrintTo(const Route& r, std::ostream* os) { *os << r.replay; }

class StoryRoute : public ::testing::TestWithParam<Route> {};

TEST_P(StoryRoute, EndsTheLevelUnlocksTheNextAndAStarRouteEarnsAllThree) {
    const Route& r = GetParam();
    const std::string n = std::to_string(r.level);
    test::TempDir tmp;
    const std::string db = tmp.file("prefs.sqlite");
    const std::string frames = std::to_string(lastFrame(r.replay) + kAfterLastInput);
    test::RunResult game = test::runZolbar(
        {"--headless", "--frames", frames, "--prefs", db, "--seed", "3", "--scene", n, "--input", r.replay});
    ASSERT_EQ(game.exitCode, 0) << game.err;
    EXPECT_EQ(game.err.find("ERROR"), std::string::npos) << game.err;
    const nlohmann::json prefs = test::dumpPrefs(db);
    const nlohmann::json stars = test::recordIn(prefs, "Mission" + n);
    const bool finished = stars.is_object() && (r.level == kLastStoryLevel || prefs.value(unlockKey(r.level + 1), 0) == 1);
    const bool allStars = stars == nlohmann::json{{"Star1", "True"}, {"Star2", "True"}, {"Star3", "True"}};
    EXPECT_TRUE(finished && (!r.threeStars || allStars)) << prefs << "\n" << test::whereItFails(n, r.replay);
}

std::string routeName(const ::testing::TestParamInfo<Route>& info) {
    return "Level" + std::to_string(info.param.level) + (info.param.threeStars ? "Stars" : "Finish");
}

INSTANTIATE_TEST_SUITE_P(Replays, StoryRoute, ::testing::ValuesIn(routesOnDisk()), routeName);

TEST(StoryRoutes, EveryStoryLevelOfTheBuildListHasAFinishRoute) {
    std::ifstream in("assets/scenes/build.json");
    const auto build = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(build.is_object());
    const auto& scenes = build.at("scenes");
    const std::vector<Route> routes = routesOnDisk();
    for (int level = 1; level <= kLastStoryLevel && level < static_cast<int>(scenes.size()); ++level) {
        if (scenes[level].is_null() || tapToFly(level)) continue;
        const bool hasFinish = std::any_of(routes.begin(), routes.end(),
                                           [&](const Route& r) { return r.level == level && !r.threeStars; });
        EXPECT_TRUE(hasFinish) << "level " << level << " has no tests/replays/level" << level << "-finish.jsonl";
    }
}

}  // namespace
}  // namespace zb
