// The automatic player on two small maps: one with a pit a jump clears, which it finishes and
// three-stars with replays the game plays back the same way; one with a pit too wide to jump,
// which it reports as not finishable, within a bounded search, without writing a route.
#include <gtest/gtest.h>

#include <filesystem>

#include "levels/run_autoplay.hpp"

namespace zb {
namespace {

TEST(AutoPlayer, FinishesAndThreeStarsAMapWithAPitAJumpClears) {
    test::TempDir tmp;
    const std::string map = "tests/levels/maps/one-pit.tmj";
    test::RunResult run = test::runAutoplay({"--out", tmp.path.string(), map});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("finishing route found ("), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("three-star route found"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("frames simulated"), std::string::npos) << run.out;
    for (const char* route : {"one-pit-finish.jsonl", "one-pit-stars.jsonl"}) {
        SCOPED_TRACE(route);
        ASSERT_TRUE(std::filesystem::exists(tmp.file(route)));
        // The game itself reads the replay and plays it without an error line.
        test::RunResult game = test::runZolbar({"--headless", "--frames", "900", "--seed", "3", "--prefs",
                                                tmp.file("prefs.sqlite"), "--scene", map, "--input", tmp.file(route)});
        EXPECT_EQ(game.exitCode, 0) << game.err;
        EXPECT_EQ(game.err.find("ERROR"), std::string::npos) << game.err;
    }
    // Played back, the three-star route ends the level with every book and the challah.
    const std::string check = test::whereItFails(map, tmp.file("one-pit-stars.jsonl"));
    EXPECT_NE(check.find("finished at frame"), std::string::npos) << check;
    EXPECT_NE(check.find("books 3 of 3, challahs 1 of 1, three stars"), std::string::npos) << check;
}

TEST(AutoPlayer, SaysSoWhenAPitIsTooWideToJump) {
    test::TempDir tmp;
    test::RunResult run = test::runAutoplay({"--out", tmp.path.string(), "tests/levels/maps/wide-pit.tmj"});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("finishing route none (cannot be finished), three-star route none"), std::string::npos)
        << run.out;
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path));
}

// A route that no longer works is named by level and frame.
TEST(AutoPlayer, PlayingAReplayBackSaysWhereTheHeroDied) {
    const std::string check = test::whereItFails("tests/levels/maps/one-pit.tmj", "tests/replays/one-pit-no-jump.jsonl");
    EXPECT_NE(check.find("level tests/levels/maps/one-pit.tmj: died at frame"), std::string::npos) << check;
}

}  // namespace
}  // namespace zb
