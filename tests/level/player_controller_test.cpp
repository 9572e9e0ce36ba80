/*
 * Drives a hero controller through jumps, slides, stumbles, hits and deaths, and checks its flags,
 * animation state, button images and time scale. A test builds its own HeroScene, starts the run,
 * feeds in keys, taps or direct flag writes, and advances by counted frames, because input takes
 * effect when a frame runs. Frame counts stand for game time, so they depend on the time scale:
 * one frame is 1/60 s at scale 1, 0.025 s at 1.5 and 1/30 s at 2. The death tests add a Score
 * object, which marks the hero dead through flags that the controller then carries out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fixtures/hero/hero_scene.hpp"
#include "level/score.hpp"

namespace zb {
namespace {

using test::HeroScene;
using test::playJumps;

// ---- jumps and double jumps ----

struct JumpCase {
    const char* name;
    // Steps for playJumps, a letter with a frame count. In "P1 R1 P1 R10" the second press comes
    // two frames after the first, 0.05 s, which is inside the 0.1 s window.
    const char* script;
    int takeOffs;
    // Compared with !canJump once the script is over. It tells a double jump from a second
    // ordinary jump: "P100" also takes off twice, but the second time from the ground, so it
    // expects false here.
    bool saltaSeen;
    // The default lets the rows leave this out; the last row is the one that turns it off.
    bool doubleJumpEnabled = true;
};

TEST(PlayerControllerJump, SourcesAndTheTenthOfASecondWindow) {
    // At the move time scale 1.5 one frame is 0.025 s of game time: 0.1 s is four frames.
    const JumpCase cases[] = {
        {"action: second press inside 0.1 s does not double-jump", "P1 R1 P1 R10", 1, false},
        {"action: a third press after the window does", "P1 R1 P1 R10 P2", 2, true},
        {"action: a fresh press after the window double-jumps", "P1 R10 P2", 2, true},
        {"action: holding jumps again on landing, never in the air", "P100", 2, false},
        {"w: a second press once jumpCount is 1 double-jumps", "W10 W2", 2, true},
        {"w: a second press inside the window does nothing", "W2 W10", 1, false},
        {"touch: a second tap after the window double-jumps", "T10 T2", 2, true},
        {"touch: a second tap inside the window does nothing", "T2 T10", 1, false},
        {"no third jump after the double jump", "W10 W2 W10 W2", 2, true},
        {"double jump switched off", "W10 W2 T10 P2", 1, false, false},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeroScene s;
        // Set before the run starts, so the switch holds for the whole script.
        s.pc->doubleJumpEnabled = c.doubleJumpEnabled;
        s.startRun();
        ASSERT_EQ(s.state(), "Run");
        const int takeOffs = playJumps(s, c.script);
        EXPECT_EQ(takeOffs, c.takeOffs);
        EXPECT_EQ(!s.pc->canJump, c.saltaSeen);
    }
}

TEST(PlayerControllerJump, JumpForceAndTheRoutineFlags) {
    HeroScene s;
    s.startRun();
    s.key("w");
    s.frame();
    EXPECT_FALSE(s.grounded());
    // The take-off frame does not count the jump yet. The count follows 0.1 s later, and until
    // then a second press cannot become a double jump.
    EXPECT_EQ(s.pc->jumpCount, 0);
    EXPECT_EQ(s.pc->JumpButton->texture, "Images/Gui/JumpOn");
    s.frame(5);  // 0.125 s at the move time scale
    EXPECT_EQ(s.pc->jumpCount, 1);
    EXPECT_EQ(s.pc->doubleJumpNum, 1);
    // Fifteen frames after the take-off frame are 0.375 s, past the 0.3 s at which the image
    // changes back.
    s.frame(10);  // the image goes back 0.3 s after the press
    EXPECT_EQ(s.pc->JumpButton->texture, "Images/Gui/JumpOff");
}

// ---- slides ----

TEST(PlayerControllerSlide, LastsAtLeastOneSecondThenEndsOnRelease) {
    HeroScene s;
    s.startRun();
    // The flag stands for the held slide button: true for one frame and then false is a short
    // press.
    s.pc->isSlidingNew = true;
    s.frame();
    s.pc->isSlidingNew = false;
    ASSERT_TRUE(s.pc->playerIsSlide);
    EXPECT_FLOAT_EQ(s.mover->height, Player::kSlideHeight);
    EXPECT_EQ(s.pc->SlideButton->texture, "Images/Gui/SlideOn");
    s.frame(36);  // 0.9 s of game time at 1.5
    EXPECT_TRUE(s.pc->playerIsSlide);
    // 42 frames in all make 1.05 s, just past the one-second minimum. The button was released long
    // before, so the slide ends as soon as the minimum is over.
    s.frame(6);
    EXPECT_FALSE(s.pc->playerIsSlide);
    EXPECT_FALSE(s.pc->slidePressed);
    EXPECT_EQ(s.state(), "SlideEnd");
    EXPECT_EQ(s.pc->SlideButton->texture, "Images/Gui/SlideOff");
}

TEST(PlayerControllerSlide, HeldOrInsideAPassageItGoesOn) {
    HeroScene s;
    s.startRun();
    s.pc->isSlidingNew = true;
    // Twice the minimum length, so holding the button is what keeps the slide going here.
    s.frame(80);  // 2 s of game time, button held
    EXPECT_TRUE(s.pc->playerIsSlide);
    // From here the passage flag takes over from the button. After the release the hero slides for
    // another 0.5 s although the minimum is long over; without continueSlide the slide would end.
    s.pc->continueSlide = true;  // now inside a slide passage
    s.pc->isSlidingNew = false;
    s.frame(20);
    EXPECT_TRUE(s.pc->playerIsSlide);
    // A jump refused inside the passage is remembered, not dropped.
    s.pc->disableKeysJump = true;
    // With the jump keys disabled the press must not lift the hero. It sets remeberJumpFromSlide
    // instead, which is why both the flag and the ground contact are checked.
    s.key("w");
    s.frame();
    EXPECT_TRUE(s.pc->remeberJumpFromSlide);
    EXPECT_TRUE(s.grounded());
}

// The slide keys ("s", the Down arrow; the gamepad's slide buttons arrive as "s") follow the
// slide action button: a short press still slides 1 s, holding goes on, release ends it, and
// like the button they request nothing in the air.
TEST(PlayerControllerSlide, SlideKeysActAsTheSlideButtonHeld) {
    for (const char* k : {"s", "down"}) {
        SCOPED_TRACE(k);
        {
            // A short press: the key counts for one frame, and the slide still lasts beyond 0.9 s
            // and is over by 1.05 s, the same bounds as for the button.
            HeroScene s;
            s.startRun();
            s.key(k);
            s.frame();
            ASSERT_TRUE(s.pc->playerIsSlide);
            EXPECT_EQ(s.pc->SlideButton->texture, "Images/Gui/SlideOn");
            s.frame(36);  // 0.9 s of game time at 1.5
            EXPECT_TRUE(s.pc->playerIsSlide);
            s.frame(6);
            EXPECT_FALSE(s.pc->playerIsSlide);
            EXPECT_EQ(s.state(), "SlideEnd");
        }
        {
            // A held key: the slide outlasts the minimum, and since that second has already
            // passed, the release ends it within two frames.
            HeroScene s;
            s.startRun();
            s.holdKey(k);
            s.frame(80);  // 2 s of game time, key held
            EXPECT_TRUE(s.pc->playerIsSlide);
            s.releaseKey(k);
            s.frame(2);
            EXPECT_FALSE(s.pc->playerIsSlide);
        }
        {
            // A key held in the air leaves no request behind, unlike the tap on kSlide in the next
            // test, which sets playerSlideFromAir. The assertion that the hero is still airborne
            // keeps the two checks after it from passing on the ground.
            HeroScene s;
            s.startRun();
            s.key("w");
            s.frame(5);
            s.holdKey(k);
            s.frame(5);
            ASSERT_FALSE(s.grounded());
            EXPECT_FALSE(s.pc->playerSlideFromAir);
            EXPECT_FALSE(s.pc->playerIsSlide);
        }
    }
}

TEST(PlayerControllerSlide, RequestedInTheAirStartsOnLandingWithoutTheRun) {
    HeroScene s;
    s.startRun();
    s.key("w");
    s.frame(10);
    s.tap(HeroScene::kSlide);
    s.frame();
    // The tap is stored, not carried out: the slide itself stays off until the hero lands.
    // preventPlayerRoll goes up together with the request.
    EXPECT_TRUE(s.pc->playerSlideFromAir);
    EXPECT_TRUE(s.body->preventPlayerRoll);
    EXPECT_FALSE(s.pc->playerIsSlide);
    ASSERT_TRUE(s.frameUntil([&] { return s.grounded(); }));
    // One more frame after touchdown lets the controller use up the stored request and turn it
    // into a slide.
    s.frame();
    EXPECT_FALSE(s.pc->playerSlideFromAir);
    EXPECT_TRUE(s.pc->playerIsSlide);
    EXPECT_EQ(s.state(), "SlideStart");  // the landing did not switch to "Run"
}

// ---- stumbles ----

TEST(PlayerControllerStumble, FirstStartsAtOnePointEightThenAtOne) {
    HeroScene s;
    s.startRun();
    // The stumble scales the forward speed, so moveDirection.x divided by speed gives the factor
    // for each frame. It drops by 0.2 a frame: 1.8, 1.6, 1.4.
    s.body->PlayerStumble();
    std::vector<float> factors;
    for (int i = 0; i < 3; ++i) {
        s.frame();
        factors.push_back(s.pc->moveDirection.x / s.pc->speed);
    }
    EXPECT_NEAR(factors[0], 1.8f, 1e-4);
    EXPECT_NEAR(factors[1], 1.6f, 1e-4);
    EXPECT_NEAR(factors[2], 1.4f, 1e-4);

    // Refused while stumbling: a jump and a hit.
    s.key("w");
    s.frame();
    EXPECT_TRUE(s.grounded());
    EXPECT_EQ(s.state(), "StumbleFull");
    s.key("d");
    s.frame();
    EXPECT_FALSE(s.pc->PlayerHit);

    // The stumble must end within twelve more frames. StumbleSpeed then rests at 1 and is not put
    // back to its starting value, so the next stumble begins at plain running speed instead of 1.8
    // times it.
    ASSERT_TRUE(s.frameUntil([&] { return !s.pc->Stumble; }, 12));
    EXPECT_FLOAT_EQ(s.pc->StumbleSpeed, 1);
    s.body->PlayerStumble();
    s.frame();
    EXPECT_NEAR(s.pc->moveDirection.x, float(s.pc->speed), 1e-3);
}

TEST(PlayerControllerStumble, BlockedHeroGetsALiftUnlessACossackIsNear) {
    for (bool kuzakNear : {false, true}) {
        SCOPED_TRACE(kuzakNear ? "Cossack near" : "alone");
        HeroScene s;
        // An obstacle that stops the run, so that a frame passes with no forward progress. The
        // same scene runs twice, and KuzakNear is the one difference.
        auto& wall = s.engine.CreateObject("Wall");  // just ahead of the hero
        wall.transform.setPosition({60, 100, 0});
        wall.attach<BoxCollider>().size = {40, 200, 40};
        s.startRun();
        s.pc->KuzakNear = kuzakNear;
        // A grounded frame (grounded when it began) that measured no progress.
        bool blocked = false;
        for (int i = 0; i < 60 && !blocked; ++i) {
            // Read before the frame, because the lift is given to a hero who was on the ground
            // when the frame began and may have left it by the end.
            const bool wasGrounded = s.grounded();
            s.frame();
            blocked = wasGrounded && s.pc->PlayerCurrentSpeed == 0;
        }
        ASSERT_TRUE(blocked);
        // The upward push is a tenth of the running speed, or nothing with a Cossack near. Gravity
        // for one frame is already taken off when moveDirection.y is read, so the expected value
        // subtracts it too.
        const float lift = kuzakNear ? 0 : 0.1f * s.pc->speed;
        EXPECT_NEAR(s.pc->moveDirection.y, lift - s.pc->gravity * s.engine.time.delta, 1e-3);
    }
}

TEST(PlayerControllerStumble, InvulnerabilityRoutinesAreNotCancelled) {
    HeroScene s;
    s.startRun();
    // Two overlapping calls, 1.5 s apart. The flag is down 2.05 s after the first call, just 0.55
    // s after the second, so a repeated call does not prolong the protection: the first routine
    // still runs to its end and clears the flag.
    s.pc->StartPlayerCantDie();
    s.frame(90);  // 1.5 s
    s.pc->StartPlayerCantDie();
    s.frame(33);  // 2.05 s after the first call
    EXPECT_FALSE(s.pc->playerCantDie);
}

// ---- hits ----

enum class Source { Flag, Key, Touch };
// Where the hero is when the hit arrives: on the ground, in a first jump, or after the double
// jump.
enum class Before { Ground, Air, AfterSalta };

struct HitCase {
    const char* name;
    Before before;
    Source source;
    // Changes the controller just before the hit, once the wanted position has been reached, so a
    // switched-off move or a forced flag cannot disturb the jumps that lead there.
    std::function<void(PlayerController&)> setup;
    const char* expected;  // "Hit", "SpinKick", "PunchToFloor" or "" (nothing)
};

// Reduces three flags to one word. The order decides if more than one is up: the slam comes first,
// then the punch, then the kick.
std::string hitOutcome(HeroScene& s) {
    if (s.body->BoxGroundPunchToFloor) return "PunchToFloor";
    if (s.pc->PlayerHit) return "Hit";
    if (s.body->PlayerKick) return "SpinKick";
    return "";
}

TEST(PlayerControllerHit, DispatchByState) {
    auto none = [](PlayerController&) {};
    const HitCase cases[] = {
        {"ground, flag: punch", Before::Ground, Source::Flag, none, "Hit"},
        {"ground, key: punch", Before::Ground, Source::Key, none, "Hit"},
        {"ground, touch: punch", Before::Ground, Source::Touch, none, "Hit"},
        {"air, flag: kick", Before::Air, Source::Flag, none, "SpinKick"},
        {"air, touch: kick", Before::Air, Source::Touch, none, "SpinKick"},
        {"after the double jump, key: slam", Before::AfterSalta, Source::Key, none, "PunchToFloor"},
        {"after the double jump, touch: slam", Before::AfterSalta, Source::Touch, none,
         "PunchToFloor"},
        {"ground, punch off: kick", Before::Ground, Source::Key,
         [](PlayerController& p) { p.punchEnabled = false; }, "SpinKick"},
        {"air, kick off: nothing", Before::Air, Source::Key,
         [](PlayerController& p) { p.kickEnabled = false; }, ""},
        {"after the double jump, slam off: nothing", Before::AfterSalta, Source::Key,
         [](PlayerController& p) { p.punchToFloorEnabled = false; }, ""},
        {"air, a Cossack touching: punch", Before::Air, Source::Key,
         [](PlayerController& p) { p.KuzakThouchPlayer = true; }, "Hit"},
        {"air while sliding, key counts as ground", Before::Air, Source::Key,
         [](PlayerController& p) { p.playerIsSlide = true; }, "Hit"},
        {"air while sliding, touch counts as air", Before::Air, Source::Touch,
         [](PlayerController& p) { p.playerIsSlide = true; }, "SpinKick"},
        {"Messiah mode: nothing", Before::Ground, Source::Key,
         [](PlayerController& p) { p.PlayerMode = 1; }, ""},
        {"hit keys disabled: nothing", Before::Ground, Source::Touch,
         [](PlayerController& p) { p.disableKeysHit = true; }, ""},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeroScene s;
        s.startRun();
        if (c.before != Before::Ground) {
            // Ten frames are 0.25 s, past the 0.1 s window, so the hero is airborne and a further
            // "w" counts as the double jump needed for AfterSalta.
            s.key("w");
            s.frame(10);
        }
        if (c.before == Before::AfterSalta) {
            s.key("w");
            s.frame(2);
            ASSERT_FALSE(s.pc->canJump);
        }
        // Guards the setup: a hero who had landed early would turn an air case into a ground case
        // and give a misleading result.
        ASSERT_EQ(s.grounded(), c.before == Before::Ground);
        c.setup(*s.pc);
        switch (c.source) {
            case Source::Flag:
                // Queued, so the flag goes up as part of the next frame's input. The lambda holds
                // the scene by reference, which is fine because s.frame() runs it within this
                // iteration.
                s.next.push_back([&](InputState&) { s.pc->isHitNew = true; });
                break;
            case Source::Key:
                s.key("d");
                break;
            case Source::Touch:
                s.tap(HeroScene::kHit);
                break;
        }
        s.frame();
        s.pc->isHitNew = false;
        EXPECT_EQ(hitOutcome(s), c.expected);
        // The slam changes more than its flag: time runs at double speed, the forward run stops,
        // and the vertical speed is at most one unit above punchToFloorForce.
        if (std::string(c.expected) == "PunchToFloor") {
            EXPECT_FLOAT_EQ(s.engine.time.timeScale, 2);
            EXPECT_TRUE(s.pc->shouldShake);
            EXPECT_FALSE(s.pc->run);
            EXPECT_LT(s.pc->moveDirection.y, s.pc->punchToFloorForce + 1.0f);
        }
        if (*c.expected) {
            EXPECT_EQ(s.pc->HitButton->texture, "Images/Gui/HitOn");
        }
    }
}

TEST(PlayerControllerHit, SlamLandsWithTheEffectAndRunsAgain) {
    HeroScene s;
    s.startRun();
    s.key("w");
    s.frame(10);
    s.key("w");
    s.frame(2);
    s.key("d");
    s.frame();
    ASSERT_TRUE(s.pc->shouldShake);
    // shouldShake stays up for the whole descent and drops at the landing, so it serves as the
    // landing signal. The run is still off and time still doubled at that moment.
    ASSERT_TRUE(s.frameUntil([&] { return !s.pc->shouldShake; }, 120));
    EXPECT_TRUE(s.grounded());
    EXPECT_FALSE(s.pc->run);
    EXPECT_FLOAT_EQ(s.engine.time.timeScale, 2);
    Object* dust = s.engine.find("PlayerPunchToFloorDistanceEffect(Clone)");
    ASSERT_NE(dust, nullptr);
    EXPECT_NEAR(dust->transform.position().y, s.y() + 10, 1e-3);
    // The run resumes 0.7 s of game time after the landing, at the running time scale.
    s.frame(19);  // 0.63 s at 2
    EXPECT_FALSE(s.pc->run);
    // 23 frames at scale 2 are about 0.77 s, past the 0.7 s pause. The run and the normal time
    // scale come back together.
    s.frame(4);
    EXPECT_TRUE(s.pc->run);
    EXPECT_FLOAT_EQ(s.engine.time.timeScale, 1);
    EXPECT_EQ(s.state(), "Run");
}

// ---- the pit line, caves and deaths ----

void placeNearTheEdge(HeroScene& s) {
    // Close enough to the end of the ground that the run alone carries the hero over the edge a
    // moment later.
    s.hero->transform.setPosition({HeroScene::kGroundEnd - 150, 40, 0});
}

TEST(PlayerControllerDeath, BelowThePitLineOpensTheDeathMenuOnce) {
    HeroScene s;
    placeNearTheEdge(s);
    s.startRun();
    // Turned on before the fall, so that deathMarkers() can count afterwards how often the death
    // was carried out.
    s.keepDeathMarkers();
    ASSERT_TRUE(s.frameUntil([&] { return !s.pc->playerAlive; }));
    EXPECT_LT(s.y(), PlayerController::kPitLine);
    // The line is checked as the hero falls, so the death is noticed within 20 units below it.
    EXPECT_GT(s.y(), PlayerController::kPitLine - 20);
    EXPECT_TRUE(s.pc->playerDeadFall);
    EXPECT_EQ(s.state(), "DeadFall");
    // Five seconds at scale 1, time enough for a second death to show up as a second marker.
    s.frame(300);
    EXPECT_EQ(s.deathMarkers(), 1);
    EXPECT_TRUE(s.menuDead->liveSelf());
    EXPECT_FALSE(s.hero->liveSelf());  // gone once off screen
}

// A fall into a pit takes every life left, and the hearts show it.
TEST(PlayerControllerDeath, APitFallTakesTheLivesLeft) {
    HeroScene s;
    placeNearTheEdge(s);
    Object* hearts[] = {&s.engine.CreateObject("Life1"), &s.engine.CreateObject("Life2"),
                            &s.engine.CreateObject("Life3")};
    auto& score = s.engine.CreateObject("ScoreKeeper").attach<Score>();
    s.startRun();
    // One life goes first, so the zero below shows that the pit takes all that remain and not a
    // fixed number.
    score.ChangeFaithBar(-1);
    ASSERT_TRUE(s.frameUntil([&] { return s.pc->playerDeadFall; }));
    EXPECT_EQ(score.life, 0);
    for (Object* h : hearts) EXPECT_FALSE(h->liveSelf()) << h->name;
    s.frame(300);
    EXPECT_EQ(score.life, 0);
    EXPECT_TRUE(s.menuDead->liveSelf());
}

TEST(PlayerControllerDeath, InACaveFallingDeepDoesNotKill) {
    HeroScene s;
    placeNearTheEdge(s);
    s.startRun();
    // The one difference from the fatal fall: same start and same run, but inside a cave the pit
    // line does not count, however deep the hero drops.
    s.pc->playerInCave = true;
    ASSERT_TRUE(s.frameUntil([&] { return s.y() < -400; }));
    EXPECT_TRUE(s.pc->playerAlive);
    EXPECT_FALSE(s.pc->playerDeadFall);
    EXPECT_FALSE(s.menuDead->liveSelf());
}

TEST(PlayerControllerDeath, LivesRunOutOnTheGround) {
    HeroScene s;
    s.startRun();
    s.keepDeathMarkers();
    auto& score = s.engine.CreateObject("ScoreKeeper").attach<Score>();
    s.frame();
    score.ChangeFaithBar(-3);
    // Death by lives takes two steps: Score clears playerAlive and raises DeadFromFaithBar, then
    // the controller plays the death while the hero is grounded and lowers the flag again.
    s.frame(2);
    EXPECT_FALSE(s.pc->playerAlive);
    EXPECT_FALSE(s.pc->DeadFromFaithBar);  // carried out on the grounded frame
    EXPECT_EQ(s.state(), "Dead");
    EXPECT_FLOAT_EQ(s.body->transform().position().z, 10);
    EXPECT_EQ(s.pc->moveDirection.x, 0);
    s.frame(240);
    EXPECT_TRUE(s.menuDead->liveSelf());
}

TEST(PlayerControllerDeath, MessiahModeOutlivesTheLastLife) {
    HeroScene s;
    s.startRun();
    auto& score = s.engine.CreateObject("ScoreKeeper").attach<Score>();
    s.frame();
    s.items->BeginMessiahMode();
    score.ChangeFaithBar(-3);
    // Half a second with no lives left: Messiah mode puts the death off but does not cancel it.
    // The lives stay at zero, so the hero dies within three frames of the return to normal mode.
    s.frame(30);
    EXPECT_TRUE(s.pc->playerAlive);
    s.items->BeginPlayerMode();
    s.frame(3);
    EXPECT_FALSE(s.pc->playerAlive);
    EXPECT_EQ(s.state(), "Dead");
}

// Lives that run out in the air over a pit: the hero never lands, yet the death menu must
// open, and only once.
TEST(PlayerControllerDeath, LivesOutInTheAirThenBelowThePitLine) {
    HeroScene s;
    placeNearTheEdge(s);
    s.startRun();
    s.keepDeathMarkers();
    auto& score = s.engine.CreateObject("ScoreKeeper").attach<Score>();
    s.frame();
    // The lives must run out after he has left the ground, or the death would be carried out there
    // and nothing would stay pending.
    ASSERT_TRUE(s.frameUntil([&] { return !s.grounded(); }));
    score.ChangeFaithBar(-3);
    s.frame(2);
    ASSERT_FALSE(s.pc->playerAlive);
    // Still up, because the death waits for a landing that never comes. Crossing the pit line
    // settles it instead and lowers the flag, so one death is carried out, not two.
    ASSERT_TRUE(s.pc->DeadFromFaithBar);
    ASSERT_TRUE(s.frameUntil([&] { return s.pc->playerDeadFall; }));
    EXPECT_LT(s.y(), PlayerController::kPitLine);
    EXPECT_FALSE(s.pc->DeadFromFaithBar);
    s.frame(300);
    EXPECT_EQ(s.deathMarkers(), 1);
    EXPECT_TRUE(s.menuDead->liveSelf());
}

TEST(PlayerControllerDeath, LivesOutInTheAirOffScreen) {
    HeroScene s;
    placeNearTheEdge(s);
    s.startRun();
    s.keepDeathMarkers();
    s.engine.find("Main Camera")->setLive(false);  // nobody sees him any more
    s.key("w");
    s.frame(3);
    s.pc->playerAlive = false;  // what the score keeper does when the last life goes
    s.pc->DeadFromFaithBar = true;
    // With the camera off he counts as off screen, and a hero with a pending death is then
    // deactivated. That path has to leave the death marker itself, since he never reaches the pit
    // line.
    ASSERT_TRUE(s.frameUntil([&] { return !s.hero->liveSelf(); }, 60));
    EXPECT_GT(s.y(), PlayerController::kPitLine);  // deactivated before reaching the line
    EXPECT_EQ(s.deathMarkers(), 1);
    s.frame(240);
    EXPECT_EQ(s.deathMarkers(), 1);
    EXPECT_TRUE(s.menuDead->liveSelf());
}

}  // namespace
}  // namespace zb
