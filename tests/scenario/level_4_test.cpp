// Level 4, the Cossacks, played headless: the finishing replay punches each Cossack down, jumps
// the pit and the step for the challahs at the tops of those jumps, and unlocks level 5 with all
// three stars; a run that never punches is struck down by the first Cossack and unlocks nothing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

struct LevelRun {
    test::RunResult game;
    std::string prefs;
};

LevelRun play(const test::TempDir& tmp, const std::string& replay, int frames) {
    std::string db = tmp.file("prefs.sqlite");
    LevelRun r;
    r.game = test::runZolbar({"--headless", "--frames", std::to_string(frames), "--prefs", db,
                              "--seed", "3", "--scene", "4", "--input", "tests/replays/" + replay});
    r.prefs = test::runZolbar({"--prefs", db, "prefs", "dump"}).out;
    return r;
}

void expectCleanLog(const std::string& log) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        for (const char* bad :
             {"ERROR", "no receiver", "no state named", "StartCoroutine on inactive"})
            EXPECT_EQ(line.find(bad), std::string::npos) << line;
}

TEST(Level4, PunchingThroughTheCossacksUnlocksLevel5WithEveryStar) {
    test::TempDir tmp;
    LevelRun run = play(tmp, "level4-finish.jsonl", 1500);
    ASSERT_EQ(run.game.exitCode, 0) << run.game.err;
    expectCleanLog(run.game.err);
    EXPECT_NE(run.prefs.find("\"Level05\": 1"), std::string::npos) << run.prefs;
    // All twelve books (two of them behind Cossacks), both challahs, no life lost.
    EXPECT_NE(
        run.prefs.find(
            R"("Mission4": "{\"Star1\": \"True\", \"Star2\": \"True\", \"Star3\": \"True\"}")"),
        std::string::npos)
        << run.prefs;
    EXPECT_NE(run.prefs.find("\"TotalBooks\": 12"), std::string::npos) << run.prefs;
    // The books and the three defeated Cossacks (25, 20 and 50) pass the top score of 150.
    EXPECT_NE(run.prefs.find("\"TopScoreLevel4\": 1"), std::string::npos) << run.prefs;
}

TEST(Level4, AHeroWhoNeverPunchesIsStruckDownByTheFirstCossack) {
    test::TempDir tmp;
    LevelRun run = play(tmp, "level4-cossack.jsonl", 1100);
    ASSERT_EQ(run.game.exitCode, 0) << run.game.err;
    expectCleanLog(run.game.err);
    EXPECT_EQ(run.prefs.find("Level05"), std::string::npos) << run.prefs;
    EXPECT_EQ(run.prefs.find("Mission4"), std::string::npos) << run.prefs;
    // Only the five books before the first Cossack are banked.
    EXPECT_NE(run.prefs.find("\"TotalBooks\": 5"), std::string::npos) << run.prefs;
}

}  // namespace
}  // namespace zb
