// Level 2 played headless to its time machine: it unlocks level 3 and stores its own stars,
// so the unlock and mission keys follow the build index of the level being played; the books
// on the replay's path are banked.
#include <gtest/gtest.h>

#include "scenario/level_run.hpp"

namespace zb {
namespace {

TEST(Level2, FinishingUnlocksLevel3) {
    test::TempDir tmp;
    test::LevelRun run = test::playLevel(tmp, 2, "level2-finish.jsonl", 1072);
    ASSERT_EQ(run.game.exitCode, 0) << run.game.err;
    test::expectCleanLog(run.game.err);
    const nlohmann::json& prefs = run.prefs;
    EXPECT_EQ(prefs.value("Level03", 0), 1) << prefs;
    EXPECT_FALSE(prefs.contains("Mission1")) << prefs;
    // Ten of its eleven books (the one on the platform needs a jump onto it) and both challahs.
    EXPECT_EQ(test::recordIn(prefs, "Mission2"),
              (nlohmann::json{{"Star1", "False"}, {"Star2", "True"}, {"Star3", "True"}}))
        << prefs;
    EXPECT_EQ(prefs.value("TotalBooks", -1), 10) << prefs;
}

}  // namespace
}  // namespace zb
