// Level 3 played headless to its time machine: the first air box is kicked open and the first
// ground box slammed open, the angel pulls in the arc of books out of reach on foot, the Magen
// David's ride breaks the next box, and the Hand of God carries the hero from the wide pit to
// the machine. All books and challahs make all three stars; level 4 is unlocked.
#include <gtest/gtest.h>

#include "scenario/level_run.hpp"

namespace zb {
namespace {

TEST(Level3, FinishingWithThePowerUpsUnlocksLevel4WithThreeStars) {
    test::TempDir tmp;
    test::LevelRun run = test::playLevel(tmp, 3, "level3-finish.jsonl", 1500);
    ASSERT_EQ(run.game.exitCode, 0) << run.game.err;
    test::expectCleanLog(run.game.err);
    const nlohmann::json& prefs = run.prefs;
    EXPECT_EQ(prefs.value("Level04", 0), 1) << prefs;
    EXPECT_EQ(test::recordIn(prefs, "Mission3"), test::allStars()) << prefs;
    EXPECT_EQ(prefs.value("TotalBooks", -1), 19) << prefs;
}

}  // namespace
}  // namespace zb
