// A map opened by its path: one in the build list plays as its level and saves progress under
// that level's number; any other map is a test run that leaves the player's prefs as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scenario/prefs_dump.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

struct PathRun {
    test::RunResult game;
    std::string prefsBefore, prefsAfter;
};

PathRun playByPath(const test::TempDir& tmp, const std::string& map, const std::string& replay,
                   int frames) {
    std::string db = tmp.file("prefs.sqlite");
    test::runZolbar({"--prefs", db, "prefs", "set", "TotalBooks", "5"});
    test::runZolbar({"--prefs", db, "prefs", "set", "Level02", "1"});
    PathRun r;
    r.prefsBefore = test::runZolbar({"--prefs", db, "prefs", "dump"}).out;
    r.game = test::runZolbar({"--headless", "--frames", std::to_string(frames), "--prefs", db,
                              "--seed", "3", "--scene", map, "--input", "tests/replays/" + replay});
    r.prefsAfter = test::runZolbar({"--prefs", db, "prefs", "dump"}).out;
    return r;
}

int countLines(const std::string& log, const std::string& piece) {
    int n = 0;
    for (const std::string& line : test::RunResult{0, "", log}.errLines())
        n += line.find(piece) != std::string::npos;
    return n;
}

TEST(MapByPath, AMapInTheBuildListSavesUnderItsLevelNumber) {
    test::TempDir tmp;
    PathRun run = playByPath(tmp, "assets/levels/Level1.tmj", "level1-finish.jsonl", 2044);
    ASSERT_EQ(run.game.exitCode, 0) << run.game.err;
    EXPECT_EQ(countLines(run.game.err, "test run"), 0) << run.game.err;
    const nlohmann::json after = nlohmann::json::parse(run.prefsAfter, nullptr, false);
    EXPECT_TRUE(test::recordIn(after, "Mission1").is_object()) << run.prefsAfter;
    EXPECT_EQ(after.value("TopScoreLevel1", -1), 1) << run.prefsAfter;
    EXPECT_EQ(after.value("TotalBooks", -1), 25) << run.prefsAfter;
    for (const char* wrong : {"Level00", "Mission-1", "TopScoreLevel-1"})
        EXPECT_FALSE(after.contains(wrong)) << run.prefsAfter;
}

// Finishing banks books, stars, the next level and the top-score mark; a pit fall banks books:
// neither may reach the player's store from a map outside the build list.
TEST(MapByPath, AnyOtherMapIsATestRunThatKeepsNoProgress) {
    for (auto [replay, frames] : {std::pair{"level1-finish.jsonl", 2044}, {"level1-pit.jsonl", 844}}) {
        SCOPED_TRACE(replay);
        test::TempDir tmp;
        std::string copy = tmp.file("MyTry.tmj");
        std::filesystem::copy_file("assets/levels/Level1.tmj", copy);
        PathRun run = playByPath(tmp, copy, replay, frames);
        ASSERT_EQ(run.game.exitCode, 0) << run.game.err;
        EXPECT_EQ(countLines(run.game.err, "test run: " + copy), 1) << run.game.err;
        EXPECT_EQ(run.prefsAfter, run.prefsBefore);
        EXPECT_EQ(countLines(run.game.err, "ERROR"), countLines(run.game.err, "Collect/"))
            << run.game.err;
    }
}

}  // namespace
}  // namespace zb
