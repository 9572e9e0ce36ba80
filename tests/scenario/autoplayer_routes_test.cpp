// The routes the automatic player found: level 9's finish, and the three-star routes of the levels
// whose finish replay leaves a star behind. Each replay ends the level and unlocks the next one;
// a three-star route earns all three stars. A route that stops working says at which level and
// frame the hero died or stalled.
#include <gtest/gtest.h>

#include "levels/run_autoplay.hpp"
#include "scenario/prefs_dump.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

TEST(AutoPlayerRoutes, EachRouteEndsTheLevelUnlocksTheNextAndTheStarRoutesEarnAllThree) {
    struct Row {
        int level;
        const char* replay;
        const char* next;  // the unlock key of the next level
        bool threeStars;
    };
    for (const Row& r : {Row{2, "tests/replays/level2-stars.jsonl", "Level03", true},
                         Row{9, "tests/replays/level9-finish.jsonl", "Level10", false},
                         Row{9, "tests/replays/level9-stars.jsonl", "Level10", true}}) {
        const std::string n = std::to_string(r.level);
        SCOPED_TRACE(r.replay);
        test::TempDir tmp;
        const std::string db = tmp.file("prefs.sqlite");
        test::RunResult game = test::runZolbar(
            {"--headless", "--frames", "4000", "--prefs", db, "--seed", "3", "--scene", n, "--input", r.replay});
        ASSERT_EQ(game.exitCode, 0) << game.err;
        EXPECT_EQ(game.err.find("ERROR"), std::string::npos) << game.err;
        const nlohmann::json prefs = test::dumpPrefs(db);
        const bool done = prefs.value(r.next, 0) == 1 &&
                          (!r.threeStars || test::recordIn(prefs, "Mission" + n) ==
                                                nlohmann::json{{"Star1", "True"}, {"Star2", "True"}, {"Star3", "True"}});
        EXPECT_TRUE(done) << prefs << "\n" << test::whereItFails(n, r.replay);
    }
}

}  // namespace
}  // namespace zb
