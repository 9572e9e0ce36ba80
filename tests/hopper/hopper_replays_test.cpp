// The tap-to-fly levels played headless from their replays: finishing one unlocks the next
// level, stores the stars, opens the endless mode and leaves the book balance alone; the
// hero who taps nothing meets the first pipe.
#include <gtest/gtest.h>

#include <string>

#include "scenario/prefs_dump.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

nlohmann::json play(const std::string& scene, const std::string& replay, const std::string& db) {
    test::RunResult game = test::runZolbar(
        {"--headless", "--frames", "1700", "--prefs", db, "--scene", scene, "--input", replay});
    EXPECT_EQ(game.exitCode, 0) << game.err;
    return test::dumpPrefs(db);
}

TEST(HopperReplays, FinishingALevelOpensTheNextAndTheEndlessModeButBanksNoBooks) {
    struct Case {
        const char* scene;
        const char* replay;
        const char* unlocked;
        const char* mission;
    } cases[] = {
        {"10", "tests/replays/level10-finish.jsonl", "Level11", "Mission10"},
        {"20", "tests/replays/level20-finish.jsonl", "Level21", "Mission20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        test::TempDir tmp;
        const nlohmann::json prefs = play(c.scene, c.replay, tmp.file("prefs.sqlite"));
        EXPECT_EQ(prefs.value(c.unlocked, 0), 1) << prefs;
        // Finished alive: the third star, whatever the books and challahs on the pilot's path.
        EXPECT_EQ(test::recordIn(prefs, c.mission).value("Star3", ""), "True") << prefs;
        EXPECT_EQ(prefs.value("TotalBooks", 0), 0) << prefs;
        EXPECT_EQ(test::recordIn(prefs, "StoreData").value("EndlessModeOpen", ""), "True") << prefs;
    }
}

TEST(HopperReplays, AHeroWhoDoesNotFlyDiesAtTheFirstPipe) {
    test::TempDir tmp;
    const nlohmann::json prefs =
        play("10", "tests/replays/level10-pipe.jsonl", tmp.file("prefs.sqlite"));
    EXPECT_FALSE(prefs.contains("Level11")) << prefs;
    EXPECT_FALSE(prefs.contains("Mission10")) << prefs;
    EXPECT_FALSE(prefs.contains("StoreData")) << prefs;
}

}  // namespace
}  // namespace zb
