// Level 2 played headless to its time machine: it unlocks level 3 and stores its own stars,
// so the unlock and mission keys follow the build index of the level being played; the books
// on the replay's path are banked.
#include <gtest/gtest.h>

#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

TEST(Level2, FinishingUnlocksLevel3) {
    test::TempDir tmp;
    std::string db = tmp.file("prefs.sqlite");
    test::RunResult game =
        test::runZolbar({"--headless", "--frames", "1000", "--prefs", db, "--scene", "2", "--input",
                         "tests/replays/level2-finish.jsonl"});
    ASSERT_EQ(game.exitCode, 0) << game.err;
    std::string prefs = test::runZolbar({"--prefs", db, "prefs", "dump"}).out;
    EXPECT_NE(prefs.find("\"Level03\": 1"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("\"Mission2\""), std::string::npos) << prefs;
    EXPECT_EQ(prefs.find("Mission1"), std::string::npos) << prefs;
    // Ten of its eleven books (the one on the platform needs a jump onto it) and both challahs.
    EXPECT_NE(
        prefs.find(
            R"("Mission2": "{\"Star1\": \"False\", \"Star2\": \"True\", \"Star3\": \"True\"}")"),
        std::string::npos)
        << prefs;
    EXPECT_NE(prefs.find("\"TotalBooks\": 10"), std::string::npos) << prefs;
}

}  // namespace
}  // namespace zb
