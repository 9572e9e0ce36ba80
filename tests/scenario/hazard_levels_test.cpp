// Levels 6 to 8 (thorns and hay; barriers, pig mud and slide passages; caves) played headless
// from their replays: each finishes with every book and challah, unlocks the next level and
// stores its stars and top-score mark; a run that meets the hazards without a move dies to them.
// The scenes build without an error line.
#include <gtest/gtest.h>

#include <string>

#include "scenario/level_run.hpp"

namespace zb {
namespace {

TEST(HazardLevels, EachReplayFinishesWithEveryBookAndUnlocksTheNextLevel) {
    struct Row {
        int level;
        const char* next;  // the unlock key of the next level
        int books;         // all of the level's books: the cave's and the bounces' included
    };
    // Level 7's books hang in the arcs of the pig-mud bounces, level 8's along the cave and over
    // the plateau a bounce reaches;
    // the replays take them all without losing a life.
    for (const Row& r : {Row{6, "Level07", 24}, Row{7, "Level08", 36}, Row{8, "Level09", 25}}) {
        SCOPED_TRACE(r.level);
        test::TempDir tmp;
        const std::string n = std::to_string(r.level);
        test::LevelRun run = test::playLevel(tmp, r.level, "level" + n + "-finish.jsonl", 2600);
        ASSERT_EQ(run.game.exitCode, 0) << run.game.err;
        test::expectCleanLog(run.game.err);
        EXPECT_EQ(run.prefs.value(r.next, 0), 1) << run.prefs;
        EXPECT_EQ(test::recordIn(run.prefs, "Mission" + n), test::allStars()) << run.prefs;
        EXPECT_EQ(run.prefs.value("TotalBooks", -1), r.books) << run.prefs;
        EXPECT_EQ(run.prefs.value("TopScoreLevel" + n, -1), 1) << run.prefs;
    }
}

// Running level 6 without a single move: a thorn bush, the falling bale and the rolling bale
// take his three lives; the death menu unlocks nothing, the books on the way stay banked.
TEST(HazardLevels, RunningIntoThornsAndHayEndsTheRun) {
    test::TempDir tmp;
    test::LevelRun run = test::playLevel(tmp, 6, "level6-hazards.jsonl", 2600);  // time to finish, had he lived
    ASSERT_EQ(run.game.exitCode, 0) << run.game.err;
    test::expectCleanLog(run.game.err);
    EXPECT_FALSE(run.prefs.contains("Level07")) << run.prefs;
    EXPECT_FALSE(run.prefs.contains("Mission6")) << run.prefs;
    EXPECT_EQ(run.prefs.value("TotalBooks", -1), 8) << run.prefs;
}

}  // namespace
}  // namespace zb
