// Level 1 played headless from its replays: finishing it unlocks level 2 and stores the stars;
// falling into the first pit opens the death menu and unlocks nothing. Books are banked as they
// are collected, whether the run ends at the time machine or in a pit. The scene must build
// without an error line and every animation event must find its receiver.
#include <gtest/gtest.h>

#include "level/player_controller.hpp"
#include "scenario/level_run.hpp"
#include "scenario/session_run.hpp"

namespace zb {
namespace {

TEST(Level1, FinishingUnlocksLevel2AndStoresTheStars) {
    test::TempDir tmp;
    test::LevelRun run = test::playLevel(tmp, 1, "level1-finish.jsonl", 2044, 5);
    ASSERT_EQ(run.game.exitCode, 0) << run.game.err;
    test::expectCleanLog(run.game.err);
    EXPECT_EQ(run.prefs.value("Level02", 0), 1) << run.prefs;
    // The replay takes all four challahs and 20 of the 24 books (the four it leaves need a jump
    // onto a platform or a double jump) and loses no life: the first star is missing.
    EXPECT_EQ(test::recordIn(run.prefs, "Mission1"),
              (nlohmann::json{{"Star1", "False"}, {"Star2", "True"}, {"Star3", "True"}}))
        << run.prefs;
    EXPECT_EQ(run.prefs.value("TotalBooks", -1), 25) << run.prefs;
    // 20 books make 200 points, over the level's top score of 100.
    EXPECT_EQ(run.prefs.value("TopScoreLevel1", -1), 1) << run.prefs;
}

TEST(Level1, APitFallEndsTheRunWithoutUnlocking) {
    test::TempDir tmp;
    test::LevelRun run = test::playLevel(tmp, 1, "level1-pit.jsonl", 844);
    ASSERT_EQ(run.game.exitCode, 0) << run.game.err;
    test::expectCleanLog(run.game.err);
    EXPECT_FALSE(run.prefs.contains("Level02")) << run.prefs;
    EXPECT_FALSE(run.prefs.contains("Mission1")) << run.prefs;
    // The eight books on the way to the pit stay banked.
    EXPECT_EQ(run.prefs.value("TotalBooks", -1), 8) << run.prefs;
}

// Borvik runs into the first step and hops at its foot (the blocked push), on the ground about
// one frame in ten. A press of "w" there must climb the step whichever frame of the hop it
// lands on, also when the key goes down and up between two frames.
TEST(Level1, TheJumpKeyAtTheFirstStepClimbsIt) {
    constexpr float kFirstStep = 1152;  // its left edge in the map
    auto press = [](InputState& in) {
        in.onKey("w", true);
        in.onKey("w", false);
    };
    for (int phase = 0; phase < 12; ++phase) {
        SCOPED_TRACE(phase);
        test::SessionRun run("1", 3);
        PlayerController& hero = *PlayerController::Instance;
        run.feed = [](InputState& in) { in.onTap(640, 360); };
        run.frame();
        int blockedFor = -1;
        for (int f = 0; f < 600 && blockedFor < phase; ++f) {
            if (hero.PopUp) run.feed = [](InputState& in) {  // the rabbi's lesson, read
                in.onKey("space", true);
                in.onKey("space", false);
            };
            run.frame();
            const bool atStep = hero.transform().position().x > kFirstStep - 100;
            if (blockedFor >= 0 || (atStep && hero.PlayerCurrentSpeed == 0)) ++blockedFor;
        }
        ASSERT_EQ(blockedFor, phase) << "never held at the step";
        const float foot = hero.transform().position().y;
        run.feed = press;
        run.frame(40);
        EXPECT_GT(hero.transform().position().y, foot + 40) << "the press was lost";
    }
}

// On flat ground the same press within one frame jumps at once.
TEST(Level1, AKeyPressWithinOneFrameJumps) {
    test::SessionRun run("1", 3);
    PlayerController& hero = *PlayerController::Instance;
    run.feed = [](InputState& in) { in.onTap(640, 360); };
    run.frame(60);
    const float ground = hero.transform().position().y;
    run.feed = [](InputState& in) {
        in.onKey("w", true);
        in.onKey("w", false);
    };
    run.frame(2);
    EXPECT_GT(hero.transform().position().y, ground + 5);
}

}  // namespace
}  // namespace zb
