/*
 * Drives the tap-to-fly hero with taps, held keys, a touch, buttons and a pipe, and checks the
 * controller's flags, state and life count after set numbers of frames. Each scene is built
 * afresh, and the tests of a running hero call startRun() before any input. Scripted jumps, keys
 * and touches take effect as frames run, while the pipe overlap and the on-screen button presses
 * are called directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "hopper/hopper_scene.hpp"
#include "hopper/pipe_hopper.hpp"
#include "hopper/player_controller_hopper.hpp"
#include "hopper/player_hopper.hpp"
#include "hopper/score_hopper.hpp"
#include "input/my_button.hpp"

namespace zb {
namespace {

using test::HeroScene;
using test::HopperScene;
using test::playJumps;


TEST(PlayerControllerHopper, EveryTapInTheAirJumpsAgain) {
    // At the move time scale 1.5 a frame is 0.025 s of game time: 0.1 s is four frames.
    struct Case {
        const char* name;
        // The number after a letter spaces the steps in frames: in "T2 T20" the second tap comes
        // 0.05 s after the first, inside the 0.1 s limit, and in "T10 T20" it comes after 0.25 s,
        // past it.
        const char* script;
        int takeOffs;
    } cases[] = {
        {"a tap on the ground jumps", "T20", 1},
        {"a tap inside the first 0.1 s in the air does nothing", "T2 T20", 1},
        {"the first tap after 0.1 s double-jumps", "T10 T20", 2},
        {"and every later tap again, without limit", "T10 T10 T10 T10 T10 T10 T10 T10", 8},
        {"the action button: a second press after 0.1 s", "P1 R10 P1 R20", 2},
        {"the action button: every later press too", "P1 R10 P1 R10 P1 R10 P1 R10", 4},
        {"the key w does nothing", "W10 W10", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each script, so no jump count or air time carries over.
        HopperScene s;
        s.startRun();
        ASSERT_EQ(s.state(), "Run");
        EXPECT_EQ(playJumps(s, c.script), c.takeOffs);
    }
}

TEST(PlayerControllerHopper, HoldingThroughASecondPressClimbs) {
    HopperScene s;
    s.startRun();
    // The last P has no R after it, so the button stays down through the whole loop below.
    playJumps(s, "P1 R10 P1");
    const float from = s.y();
    for (int i = 0; i < 60; ++i) {
        s.frame();
        // Every held frame double-jumps again: the hero rises at the double-jump speed.
        EXPECT_GT(s.pc->moveDirection.y, s.pc->doubleJumpForce - 15.0f) << "frame " << i;
    }
    EXPECT_GT(s.y(), from + 300);
    // Released, gravity brings him down to the ground again.
    s.releaseJumpAction();
    EXPECT_TRUE(s.frameUntil([&] { return s.grounded(); }, 1200));
    // The jump counters are read one frame after the ground is reported.
    s.frame();
    EXPECT_EQ(s.pc->jumpCount, 0);
    EXPECT_TRUE(s.pc->canJump);
}

TEST(PlayerControllerHopper, TheHitKeyAndTheSlideKeysDoNothing) {
    for (const char* k : {"d", "s", "down"}) {
        SCOPED_TRACE(k);
        HopperScene s;
        s.startRun();
        s.holdKey(k);
        s.frame(10);
        EXPECT_EQ(s.state(), "Run");
        EXPECT_FALSE(s.pc->playerIsSlide);
    }
}

TEST(PlayerControllerHopper, ATouchSlideEndsAfterASecondWhileHeld) {
    HopperScene s;
    s.startRun();
    // Touch input measures y from the opposite screen edge to kSlide, hence the flip.
    const float y = s.input->screenHeight() - HeroScene::kSlide.y;
    s.next.push_back(
        [&](InputState& in) { in.onTouch(1, TouchPhase::Began, HeroScene::kSlide.x, y); });
    s.frame();
    ASSERT_TRUE(s.pc->playerIsSlide);
    s.frame(36);  // 0.9 s of game time at 1.5, the finger still down
    EXPECT_TRUE(s.pc->playerIsSlide);
    // Six more frames add 0.15 s and take the slide past one second. No end of the touch is ever
    // fed, so time alone must end it.
    s.frame(6);
    EXPECT_FALSE(s.pc->playerIsSlide);
    EXPECT_FALSE(s.pc->slidePressed);
    EXPECT_EQ(s.state(), "SlideEnd");
}

TEST(PlayerControllerHopper, APipeKillsOnce) {
    HopperScene s;
    // Hidden first, so that finding it live at the end proves the death opened it.
    s.menuDead->setLive(false);
    s.startRun();
    ASSERT_EQ(s.score->life, 1);
    auto& pipe = s.engine.CreateObject("Pipe");
    auto& pipeHopper = pipe.attach<PipeHopper>();
    Collider* heroCollider = s.hero->component<Collider>();
    ASSERT_NE(heroCollider, nullptr);

    pipeHopper.onOverlapBegin(*heroCollider);
    EXPECT_FALSE(s.pc->playerAlive);
    EXPECT_TRUE(s.pc->playerDeadFall);
    EXPECT_EQ(s.score->life, 0);
    EXPECT_EQ(s.state(), "DeadFall");
    pipeHopper.onOverlapBegin(*heroCollider);  // dead already: nothing more
    EXPECT_EQ(s.score->life, 0);
    // The menu does not have to open at once: up to 600 frames are allowed for the fall.
    EXPECT_TRUE(s.frameUntil([&] { return s.menuDead->liveSelf(); }, 600));
}

TEST(MyButtonHopper, OnlyTheJumpButtonActsAndOnlyOnItsTwoFlags) {
    HopperScene s;
    auto& gui = *s.engine.find("GUI");
    auto& jump = s.engine.CreateObject("J", &gui).attach<MyButton>();
    jump.isJumpingButton = true;
    auto& hit = s.engine.CreateObject("H", &gui).attach<MyButton>();
    hit.isHitButton = true;
    auto& slide = s.engine.CreateObject("S", &gui).attach<MyButton>();
    slide.isSlidingButton = true;
    s.frame();
    // Two presses with no release between them: the flag stays set while the count goes to 2.
    jump.onAreaPressed();
    jump.onAreaPressed();
    EXPECT_TRUE(s.pc->isJumpingNew);
    EXPECT_EQ(s.pc->doubleJumpNum, 2);
    hit.onAreaPressed();
    slide.onAreaPressed();
    EXPECT_TRUE(s.pc->isJumpingNew);  // the main hero's hit and slide presses would clear it
    EXPECT_FALSE(s.pc->isHitNew);
    EXPECT_FALSE(s.pc->isSlidingNew);
    jump.onAreaReleased();
    EXPECT_FALSE(s.pc->isJumpingNew);
}

}  // namespace
}  // namespace zb
