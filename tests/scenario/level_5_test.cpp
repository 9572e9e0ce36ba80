// Level 5, the babushkas, played headless: the finishing replay jumps each vegetable that would
// reach the hero (a book and both challahs wait at the tops of those jumps), jumps the pit and
// punches down the Cossack, and unlocks level 6 with all three stars; a run that jumps only the
// pit is hit by a cabbage, a radish and, after the Cossack, a last cabbage that takes his last
// life.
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
                              "--seed", "3", "--scene", "5", "--input", "tests/replays/" + replay});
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

TEST(Level5, JumpingTheVegetablesUnlocksLevel6WithEveryStar) {
    test::TempDir tmp;
    LevelRun run = play(tmp, "level5-finish.jsonl", 1600);
    ASSERT_EQ(run.game.exitCode, 0) << run.game.err;
    expectCleanLog(run.game.err);
    EXPECT_NE(run.prefs.find("\"Level06\": 1"), std::string::npos) << run.prefs;
    EXPECT_NE(
        run.prefs.find(
            R"("Mission5": "{\"Star1\": \"True\", \"Star2\": \"True\", \"Star3\": \"True\"}")"),
        std::string::npos)
        << run.prefs;
    EXPECT_NE(run.prefs.find("\"TotalBooks\": 9"), std::string::npos) << run.prefs;
}

TEST(Level5, ThreeVegetablesOnTheHeroEndTheRun) {
    test::TempDir tmp;
    LevelRun run = play(tmp, "level5-cabbage.jsonl", 1400);
    ASSERT_EQ(run.game.exitCode, 0) << run.game.err;
    expectCleanLog(run.game.err);
    EXPECT_EQ(run.prefs.find("Level06"), std::string::npos) << run.prefs;
    EXPECT_EQ(run.prefs.find("Mission5"), std::string::npos) << run.prefs;
    // The books up to the last babushka are banked; the two after her are not.
    EXPECT_NE(run.prefs.find("\"TotalBooks\": 6"), std::string::npos) << run.prefs;
}

}  // namespace
}  // namespace zb
