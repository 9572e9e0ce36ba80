// Level 1 played headless from its replays: finishing it unlocks level 2 and stores the stars;
// falling into the first pit opens the death menu and unlocks nothing. Books are banked as they
// are collected, whether the run ends at the time machine or in a pit. The scene must build
// without an error line and every animation event must find its receiver.
#include <gtest/gtest.h>

#include "scenario/level_run.hpp"

namespace zb {
namespace {

TEST(Level1, FinishingUnlocksLevel2AndStoresTheStars) {
    test::TempDir tmp;
    test::LevelRun run = test::playLevel(tmp, 1, "level1-finish.jsonl", 2044, 5);
    ASSERT_EQ(run.game.exitCode, 0) << run.game.err;
    test::expectCleanLog(run.game.err);
    EXPECT_EQ(run.prefs.value("Level02", 0), 1) << run.prefs;
    // The replay takes all four challahs and 20 of the 24 books (the four it leaves need a jump
    // onto a platform or a double jump) and loses no life: the first star is missing.
    EXPECT_EQ(test::recordIn(run.prefs, "Mission1"),
              (nlohmann::json{{"Star1", "False"}, {"Star2", "True"}, {"Star3", "True"}}))
        << run.prefs;
    EXPECT_EQ(run.prefs.value("TotalBooks", -1), 25) << run.prefs;
    // 20 books make 200 points, over the level's top score of 100.
    EXPECT_EQ(run.prefs.value("TopScoreLevel1", -1), 1) << run.prefs;
}

TEST(Level1, APitFallEndsTheRunWithoutUnlocking) {
    test::TempDir tmp;
    test::LevelRun run = test::playLevel(tmp, 1, "level1-pit.jsonl", 844);
    ASSERT_EQ(run.game.exitCode, 0) << run.game.err;
    test::expectCleanLog(run.game.err);
    EXPECT_FALSE(run.prefs.contains("Level02")) << run.prefs;
    EXPECT_FALSE(run.prefs.contains("Mission1")) << run.prefs;
    // The eight books on the way to the pit stay banked.
    EXPECT_EQ(run.prefs.value("TotalBooks", -1), 8) << run.prefs;
}

}  // namespace
}  // namespace zb
