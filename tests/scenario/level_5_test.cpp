// Level 5, the babushkas, played headless: the finishing replay jumps each vegetable that would
// reach the hero (a book and both challahs wait at the tops of those jumps), jumps the pit and
// punches down the Cossack, and unlocks level 6 with all three stars; a run that jumps only the
// pit is hit by a cabbage, a radish and, after the Cossack, a last cabbage that takes his last
// life.
#include <gtest/gtest.h>

#include "scenario/level_run.hpp"

namespace zb {
namespace {

TEST(Level5, JumpingTheVegetablesUnlocksLevel6WithEveryStar) {
    test::TempDir tmp;
    test::LevelRun run = test::playLevel(tmp, 5, "level5-finish.jsonl", 1600);
    ASSERT_EQ(run.game.exitCode, 0) << run.game.err;
    test::expectCleanLog(run.game.err);
    EXPECT_EQ(run.prefs.value("Level06", 0), 1) << run.prefs;
    EXPECT_EQ(test::recordIn(run.prefs, "Mission5"), test::allStars()) << run.prefs;
    EXPECT_EQ(run.prefs.value("TotalBooks", -1), 9) << run.prefs;
    // Every book and challah without a life lost is the best a run can do here.
    EXPECT_EQ(run.prefs.value("TopScoreLevel5", -1), 1) << run.prefs;
}

TEST(Level5, ThreeVegetablesOnTheHeroEndTheRun) {
    test::TempDir tmp;
    test::LevelRun run = test::playLevel(tmp, 5, "level5-cabbage.jsonl", 1400);
    ASSERT_EQ(run.game.exitCode, 0) << run.game.err;
    test::expectCleanLog(run.game.err);
    EXPECT_FALSE(run.prefs.contains("Level06")) << run.prefs;
    EXPECT_FALSE(run.prefs.contains("Mission5")) << run.prefs;
    // The books up to the last babushka are banked; the two after her are not.
    EXPECT_EQ(run.prefs.value("TotalBooks", -1), 6) << run.prefs;
}

}  // namespace
}  // namespace zb
