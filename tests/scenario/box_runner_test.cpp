// The box-runner fixture run headless from the command line: input, mover, triggers, forces,
// prefs and routines together, and the same run twice gives the same log and prefs.
#include <gtest/gtest.h>

#include "scenario/prefs_dump.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

struct ReplayRun {
    test::RunResult game;
    nlohmann::json prefs;
};

ReplayRun runBoxRunner(const test::TempDir& tmp, const std::string& name) {
    std::string db = tmp.file(name + ".sqlite");
    ReplayRun r;
    r.game = test::runZolbar({"--headless", "--frames", "150", "--prefs", db, "--seed", "7",
                              "--scene", "tests/fixtures/box_runner/box_runner.scene.json",
                              "--input", "tests/replays/box-runner-jump.jsonl"});
    r.prefs = test::dumpPrefs(db);
    return r;
}

TEST(BoxRunner, ReplayDrivesTheSceneAndRepeatsExactly) {
    test::TempDir tmp;
    ReplayRun first = runBoxRunner(tmp, "first");
    ASSERT_EQ(first.game.exitCode, 0) << first.game.err;
    const std::string& log = first.game.err;
    // The replayed "w" makes the runner jump.
    EXPECT_NE(log.find("INFO runner jumped at frame 55"), std::string::npos) << log;
    // The gate in the runner's plane is crossed once each way; the one at z 100 never is.
    EXPECT_NE(log.find("INFO Runner entered Gate"), std::string::npos) << log;
    EXPECT_NE(log.find("INFO Runner left Gate"), std::string::npos) << log;
    EXPECT_EQ(log.find("FarGate"), std::string::npos) << log;
    EXPECT_TRUE(first.prefs.contains("GatePassed")) << first.prefs;
    // The crate was pushed along the ground from x 1500 (one second of its 600-unit force).
    const float crateX = first.prefs.value("CrateX", 0.0f);
    EXPECT_GT(crateX, 1550) << first.prefs;
    EXPECT_LT(crateX, 1650) << first.prefs;
    // 1.5 s of game time at scale 1.5 is 1 s of frames; then time scale 0 stops the last wait.
    EXPECT_EQ(first.prefs.value("TimerDoneFrame", -1), 60) << first.prefs;
    EXPECT_FALSE(first.prefs.contains("TimerRanWhileStopped")) << first.prefs;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;

    ReplayRun second = runBoxRunner(tmp, "second");
    EXPECT_EQ(second.game.err, first.game.err);
    EXPECT_EQ(second.prefs, first.prefs);
}

}  // namespace
}  // namespace zb
