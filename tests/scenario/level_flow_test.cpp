// The road from level 1 to level 2 through the real program: finishing level 1 and pressing
// the end menu's next-level button loads level 2, and what level 1 earned survives a restart
// of the program and a later run that ends in a pit.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

std::string slurp(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

test::RunResult playLevel1(const std::string& db, const std::string& replay, int frames) {
    return test::runZolbar({"--headless", "--frames", std::to_string(frames), "--prefs", db,
                            "--seed", "3", "--scene", "1", "--input", replay});
}

TEST(LevelFlow, NextLevelButtonLoadsLevel2AndProgressSurvivesARestart) {
    test::TempDir tmp;
    std::string db = tmp.file("prefs.sqlite");

    // The finishing run, then a press of the end menu's next-level button once it is shown.
    std::string replay = tmp.file("next.jsonl");
    std::ofstream(replay) << slurp("tests/replays/level1-finish.jsonl")
                          << R"({"frame": 2024, "type": "pointer", "target": "MenuEndButtons/NextLevelButton", "down": true})"
                          << "\n"
                          << R"({"frame": 2026, "type": "pointer", "target": "MenuEndButtons/NextLevelButton", "down": false})"
                          << "\n";
    auto finish = playLevel1(db, replay, 2094);
    ASSERT_EQ(finish.exitCode, 0) << finish.err;
    EXPECT_NE(finish.err.find("INFO scene Level2 loaded"), std::string::npos) << finish.err;
    std::string mission = test::runZolbar({"--prefs", db, "prefs", "get", "Mission1"}).out;
    ASSERT_FALSE(mission.empty());

    // A new process that dies in the first pit keeps the unlock and the stars.
    auto pit = playLevel1(db, "tests/replays/level1-pit.jsonl", 844);
    ASSERT_EQ(pit.exitCode, 0) << pit.err;
    EXPECT_EQ(test::runZolbar({"--prefs", db, "prefs", "get", "Level02"}).out, "1\n");
    EXPECT_EQ(test::runZolbar({"--prefs", db, "prefs", "get", "Mission1"}).out, mission);
}

}  // namespace
}  // namespace zb
