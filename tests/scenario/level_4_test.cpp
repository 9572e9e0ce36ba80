// Level 4, the Cossacks, played headless: the finishing replay punches each Cossack down, jumps
// the pit and the step for the challahs at the tops of those jumps, and unlocks level 5 with all
// three stars; a run that never punches is struck down by the first Cossack and unlocks nothing.
#include <gtest/gtest.h>

#include "scenario/level_run.hpp"

namespace zb {
namespace {

TEST(Level4, PunchingThroughTheCossacksUnlocksLevel5WithEveryStar) {
    test::TempDir tmp;
    test::LevelRun run = test::playLevel(tmp, 4, "level4-finish.jsonl", 1500);
    ASSERT_EQ(run.game.exitCode, 0) << run.game.err;
    test::expectCleanLog(run.game.err);
    EXPECT_EQ(run.prefs.value("Level05", 0), 1) << run.prefs;
    // All twelve books (two of them behind Cossacks), both challahs, no life lost.
    EXPECT_EQ(test::recordIn(run.prefs, "Mission4"), test::allStars()) << run.prefs;
    EXPECT_EQ(run.prefs.value("TotalBooks", -1), 12) << run.prefs;
    // The books and the three defeated Cossacks (25, 20 and 50) pass the top score of 150.
    EXPECT_EQ(run.prefs.value("TopScoreLevel4", -1), 1) << run.prefs;
}

TEST(Level4, AHeroWhoNeverPunchesIsStruckDownByTheFirstCossack) {
    test::TempDir tmp;
    test::LevelRun run = test::playLevel(tmp, 4, "level4-cossack.jsonl", 1100);
    ASSERT_EQ(run.game.exitCode, 0) << run.game.err;
    test::expectCleanLog(run.game.err);
    EXPECT_FALSE(run.prefs.contains("Level05")) << run.prefs;
    EXPECT_FALSE(run.prefs.contains("Mission4")) << run.prefs;
    // Only the five books before the first Cossack are banked.
    EXPECT_EQ(run.prefs.value("TotalBooks", -1), 5) << run.prefs;
}

}  // namespace
}  // namespace zb
