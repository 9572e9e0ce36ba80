/*
 * Checks the hero's body: its collision height, its animation states and the effects it starts.
 * Most tests call the body's methods directly on a HeroScene and read the result at once, running
 * frames where a timer, a fall or a fade has to pass. The last two load real templates instead:
 * effects that must remove themselves, and the level's own hero, whose animation events must bring
 * him back to the run.
 */
#include <gtest/gtest.h>

#include <string>

#include "fixtures/hero/hero_scene.hpp"
#include "platform/log.hpp"
#include "platform/resources.hpp"
#include "world/blood.hpp"

namespace zb {
namespace {

using test::HeroScene;

TEST(PlayerBody, JumpFromASlideStandsUpAndOpensTheHalfSecondWindow) {
    HeroScene s;
    s.startRun();
    s.pc->isSlidingNew = true;
    s.frame(3);
    ASSERT_FLOAT_EQ(s.mover->height, Player::kSlideHeight);
    ASSERT_TRUE(s.body->wasSlideSetPosition);
    const float y0 = s.y();
    // Called directly, so the changes show without a frame: he is raised by 10 units and gets his
    // full height back, and the slide mark is cleared. The half-second window opens at the same
    // time.
    s.pc->Jump();
    EXPECT_NEAR(s.y(), y0 + 10, 1e-3);
    EXPECT_FLOAT_EQ(s.mover->height, Player::kRunHeight);
    EXPECT_FALSE(s.body->wasSlideSetPosition);
    EXPECT_TRUE(s.pc->playerNotOnGroundCanJumpFix);
    s.frame(18);  // 0.45 s at the move time scale
    EXPECT_TRUE(s.pc->playerNotOnGroundCanJumpFix);
    // 21 frames at 0.025 s are 0.525 s, just past the half second.
    s.frame(3);
    EXPECT_FALSE(s.pc->playerNotOnGroundCanJumpFix);
}

// Standing up in the air (off a ledge, no jump yet) still allows a first jump for 0.5 s.
TEST(PlayerBody, FirstJumpInTheAirOnlyJustAfterStandingUp) {
    for (int waitFrames : {5, 40}) {
        SCOPED_TRACE(waitFrames);
        HeroScene s;
        s.hero->transform.setPosition({HeroScene::kGroundEnd - 60, 40, 0});
        s.startRun();
        ASSERT_TRUE(s.frameUntil([&] { return !s.grounded(); }, 60));
        // Makes setRunBoundBox treat him as rising from a slide, which opens the window although
        // he never slid.
        s.body->wasSlideSetPosition = true;
        s.body->setRunBoundBox();
        s.frame(waitFrames);  // at time scale 1
        s.key("w");
        s.frame();
        // At scale 1 half a second is 30 frames. Five frames (0.08 s) leave the window open and
        // the jump starts; after forty (0.67 s) it is refused.
        EXPECT_EQ(s.state() == "Jump", waitFrames < 30);
    }
}

TEST(PlayerBody, BounceDuringBounceHolds) {
    HeroScene s;
    s.startRun();
    s.body->Bounce();
    EXPECT_EQ(s.state(), "Bounce");
    EXPECT_TRUE(s.pc->playerIsDive);
    // A second bounce during the first does not restart it but moves to the hold state; the
    // delegate then leads back to "Bounce".
    s.body->Bounce();
    EXPECT_EQ(s.state(), "BounceHold");
    s.body->BounceHoldDelegate();
    EXPECT_EQ(s.state(), "Bounce");
}

TEST(PlayerBody, StumbleSkipsADeadHeroAndStandsASlidingOneUp) {
    {
        HeroScene s;
        s.startRun();
        // No frame runs after this, so "Run" shows that PlayerStumble itself turned the dead hero
        // away.
        s.pc->playerAlive = false;
        s.body->PlayerStumble();
        EXPECT_FALSE(s.pc->Stumble);
        EXPECT_EQ(s.state(), "Run");
    }
    {
        HeroScene s;
        s.startRun();
        s.pc->isSlidingNew = true;
        // Three frames put him into the low slide shape, so the full height below proves that the
        // stumble stood him up.
        s.frame(3);
        s.body->PlayerStumble();
        EXPECT_TRUE(s.pc->Stumble);
        EXPECT_EQ(s.state(), "StumbleFull");
        EXPECT_FLOAT_EQ(s.mover->height, Player::kRunHeight);
        EXPECT_FLOAT_EQ(s.engine.time.timeScale, s.body->newTimeScale);
    }
}

TEST(PlayerBody, LandingAfterFallToGroundRunsOrRollsOnTheDonkey) {
    for (bool messiah : {false, true}) {
        SCOPED_TRACE(messiah ? "Messiah" : "hero");
        HeroScene s;
        s.startRun();
        if (messiah) s.items->BeginMessiahMode();
        s.key("w");
        s.frame(10);
        // Called in mid-air, so the fall state is set before he lands and the landing has to
        // choose what follows: "Roll" in Messiah mode, "Run" otherwise.
        s.body->FallToGroundCompleteDelegate();
        EXPECT_EQ(s.state(), "FallToGround");
        ASSERT_TRUE(s.frameUntil([&] { return s.grounded(); }, 200));
        s.frame();
        EXPECT_EQ(s.state(), messiah ? "Roll" : "Run");
        EXPECT_FALSE(s.pc->playerIsDive);
    }
}

TEST(PlayerBody, BloodFlashesAndFadesInAHundredFrames) {
    HeroScene s;
    auto& overlay = s.engine.CreateObject("Blood", s.hero);
    auto& sprite = overlay.attach<SpriteRenderer>();
    sprite.color = {1, 0, 0, 1};
    auto& blood = overlay.attach<Blood>();
    // Attaching Blood hides the overlay by its alpha alone; the red stays as it was.
    EXPECT_FLOAT_EQ(sprite.color.a, 0);
    EXPECT_FLOAT_EQ(sprite.color.r, 1);
    s.startRun();
    s.body->PlayerGotHit();
    EXPECT_FLOAT_EQ(sprite.color.a, 1);
    EXPECT_EQ(s.state(), "PlayerGotHit");
    s.frame(50);
    // Alpha falls by 0.01 a frame, so 50 frames leave 0.5. The tolerance allows for one frame more
    // or less.
    EXPECT_NEAR(sprite.color.a, 0.5f, 0.011f);
    s.frame(52);
    EXPECT_FALSE(blood.blood);
    EXPECT_FLOAT_EQ(sprite.color.a, 0);
}

TEST(PlayerBody, EffectTemplatesLoadAndRemoveThemselves) {
    HeroScene s;
    s.frame();
    for (const char* path :
         {"PrefabEffects/Zal", "PrefabEffects/PlayerHitEffectBack",
          "PrefabEffects/PlayerHitEffectFront", "PrefabEffects/PlayerGotHitEffect",
          "PrefabEffects/PlayerPunchToFloorDistanceEffect", "PrefabEffects/MessiahEffect"}) {
        SCOPED_TRACE(path);
        log::Capture cap;
        Prefab p = resources::loadPrefab(path);
        ASSERT_TRUE(p);
        // The Ref turns false once its object is destroyed, so it can be tested safely after the
        // effect has removed itself.
        Ref<Object> o(s.engine.spawn(p, {0, 0, 0}));
        ASSERT_TRUE(o);
        EXPECT_FALSE(cap.contains("ERROR"));
        s.frame(150);  // 2.5 s
        EXPECT_FALSE(o);
    }
}

// The level's own hero template, with its figures' clips and their events: every move
// comes back to the run by itself.
TEST(PlayerBody, TheLevelHeroComesBackToTheRunAfterEachMove) {
    HeroScene s;
    // The scene's stock hero makes way for the level's. A frame passes before the new one is
    // spawned, and the scene's pointers must then be set again, since they still refer to the old
    // hero.
    s.engine.destroy(s.hero);
    s.frame();
    Prefab hero = resources::loadPrefab("Prefabs/Level/Player");
    ASSERT_TRUE(hero);
    s.hero = s.engine.spawn(hero, {0, 40, 0});
    ASSERT_NE(s.hero, nullptr);
    // A spawned object would otherwise carry a different name, and the path checked below starts
    // with "Player".
    s.hero->name = "Player";
    s.mover = s.hero->component<CharacterMover>();
    s.pc = s.hero->component<PlayerController>();
    s.frame();
    s.body = Player::Instance.get();
    ASSERT_NE(s.body, nullptr);
    ASSERT_EQ(s.body->object().path(), "Player/Borvik/BorvikAnimation");
    s.startRun();
    ASSERT_EQ(s.state(), "Run");
    // All three must hold: he can be on the ground while a move is still playing, or show "Run"
    // while the forward run is off.
    auto backToRun = [&] { return s.grounded() && s.state() == "Run" && s.pc->run; };

    s.key("w");
    s.frame(3);
    EXPECT_EQ(s.state(), "Jump");
    EXPECT_TRUE(s.frameUntil(backToRun, 300)) << s.state();

    s.pc->isSlidingNew = true;
    s.frame(2);
    s.pc->isSlidingNew = false;
    EXPECT_TRUE(s.pc->playerIsSlide);
    EXPECT_TRUE(s.frameUntil(backToRun, 300)) << s.state();
    EXPECT_FLOAT_EQ(s.mover->height, Player::kRunHeight);

    s.key("d");
    s.frame();
    EXPECT_EQ(s.state(), "Hit");
    EXPECT_TRUE(s.frameUntil(backToRun, 300)) << s.state();
    EXPECT_FALSE(s.pc->PlayerHit);

    s.body->PlayerStumble();
    EXPECT_TRUE(s.frameUntil(backToRun, 300)) << s.state();
    EXPECT_FLOAT_EQ(s.engine.time.timeScale, 1);
}

}  // namespace
}  // namespace zb
