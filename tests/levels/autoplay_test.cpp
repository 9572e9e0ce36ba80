// The automatic player on two small maps: one with a pit a jump clears, which it finishes and
// three-stars with replays the game plays back the same way; one with a pit too wide to jump,
// which it reports as not finishable, within a bounded search, without writing a route. It flies
// the tap-to-fly levels, whose routes the game plays without a seed; and its difficulty report
// rewrites only the table between its marks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "levels/run_autoplay.hpp"
#include "scenario/prefs_dump.hpp"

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

// The pipes' heights come from the seed: the player solves with the game's default, so the
// route plays back in a plain run of the game.
TEST(AutoPlayer, FliesATapToFlyLevelWithARouteTheGamePlaysWithoutASeed) {
    test::TempDir tmp;
    test::RunResult run = test::runAutoplay({"--out", tmp.path.string(), "--finish-only", "10"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("level 10: finishing route found ("), std::string::npos) << run.out;
    test::RunResult game = test::runZolbar({"--headless", "--frames", "1700", "--prefs", tmp.file("prefs.sqlite"),
                                            "--scene", "10", "--input", tmp.file("level10-finish.jsonl")});
    ASSERT_EQ(game.exitCode, 0) << game.err;
    EXPECT_EQ(test::dumpPrefs(tmp.file("prefs.sqlite")).value("Level11", 0), 1);
}

// The committed three-star routes of the tap-to-fly levels (the story routes have a test of
// their own): all 18 books, the three challahs, alive; and the check says so too.
TEST(AutoPlayer, TapToFlyStarRoutesEarnAllThreeStars) {
    for (const char* level : {"10", "20"}) {
        SCOPED_TRACE(level);
        const std::string route = std::string("tests/replays/level") + level + "-stars.jsonl";
        test::TempDir tmp;
        test::RunResult game = test::runZolbar(
            {"--headless", "--frames", "1700", "--prefs", tmp.file("prefs.sqlite"), "--scene", level, "--input", route});
        ASSERT_EQ(game.exitCode, 0) << game.err;
        const nlohmann::json stars = test::recordIn(test::dumpPrefs(tmp.file("prefs.sqlite")), std::string("Mission") + level);
        EXPECT_EQ(stars, (nlohmann::json{{"Star1", "True"}, {"Star2", "True"}, {"Star3", "True"}}))
            << test::whereItFails(level, route);
        EXPECT_NE(test::whereItFails(level, route).find("books 18 of 18, challahs 3 of 3, three stars"), std::string::npos);
    }
}

std::string slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(AutoPlayer, ReportRewritesTheTableBetweenItsMarksFromTheRoutes) {
    test::TempDir tmp;
    const std::string replays = tmp.file("replays");
    std::filesystem::create_directories(replays);
    for (const char* f : {"level2-finish.jsonl", "level2-stars.jsonl"})
        std::filesystem::copy_file(std::string("tests/replays/") + f, replays + "/" + f);
    std::ofstream(replays + "/level2-search.json") << R"({"finishFrames": 1000000, "starsFrames": 234000})";
    const std::string begin =
        "<!-- difficulty table: written by `build/zolbar_autoplay --report docs/levels.md`; edit the maps, not the rows -->";
    const std::string end = "<!-- end of the difficulty table -->";
    const std::string before = "# Levels\n\nProse above.\n\n" + begin + "\n";
    const std::string after = end + "\n\n### Level 2\n\nA paragraph of the level's builder.\n";
    const std::string doc = tmp.file("levels.md");
    std::ofstream(doc) << before << "| 2 | an old row |\n| 3 | a row of another level | 9 k |\n" << after;

    // A story level whose slot in the build list is still empty, if the levels leave one.
    std::string unbuilt;
    const auto scenes = nlohmann::json::parse(slurp("assets/scenes/build.json"), nullptr, false);
    for (int n = 1; n <= 30 && unbuilt.empty() && scenes.is_object(); ++n)
        if (scenes["scenes"][n].is_null()) unbuilt = std::to_string(n);
    std::vector<std::string> args{"--report", doc, "--replays", replays, "2"};
    if (!unbuilt.empty()) args.push_back(unbuilt);
    test::RunResult run = test::runAutoplay(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::string text = slurp(doc);
    EXPECT_TRUE(text.starts_with(before)) << text;
    EXPECT_TRUE(text.ends_with(after)) << text;
    // Level 2 measured from its routes and its search record; level 3, not asked for, keeps its
    // row; a level with no map in the build list says so.
    EXPECT_NE(text.find("| 2 | steps, pits"), std::string::npos) << text;
    EXPECT_NE(text.find(" | 11 / 2 | yes | 1 234 k |"), std::string::npos) << text;
    EXPECT_NE(text.find("| 3 | a row of another level | 9 k |"), std::string::npos) << text;
    if (!unbuilt.empty()) {
        EXPECT_NE(text.find("| " + unbuilt + " | not built |"), std::string::npos) << text;
    }
    EXPECT_EQ(text.find("an old row"), std::string::npos) << text;

    // A file without the marks is left as it was, and the player says why.
    const std::string plain = tmp.file("plain.md");
    std::ofstream(plain) << "# No table here\n";
    run = test::runAutoplay({"--report", plain, "--replays", replays, "2"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("no difficulty table marks"), std::string::npos) << run.err;
    EXPECT_EQ(slurp(plain), "# No table here\n");
}

}  // namespace
}  // namespace zb
