// Caves and slide passages on a small track with real physics: a cave entered by a ground slam
// through its cover and left through "CaveOut", and a jump asked for inside a slide passage.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/hazards/hazard_scene.hpp"
#include "platform/colliders.hpp"
#include "platform/resources.hpp"

namespace zb {
namespace {

struct CaveTrack : test::HazardScene {
    static constexpr float kCoverX = 700, kFloorY = -400, kCaveInX = 1500;
    static constexpr Vec3 kCaveOut{2000, 60, 0};

    CaveTrack() {
        engine.destroy(engine.find("Ground"));
        ground("GroundA", -1000, kCoverX - 96, 0);
        ground("GroundB", kCoverX + 96, 3000, 0);
        ground("CaveFloor", kCoverX - 200, 1800, kFloorY);
        place("CaveCover", {kCoverX, 0, 0});
        place("CaveKeys", {kCoverX, kFloorY, 0});
        place("CaveIn", {kCaveInX, kFloorY, 0});
        place("CaveOut", kCaveOut);
    }
    void ground(const std::string& name, float x0, float x1, float top) {
        auto& g = engine.CreateObject(name);
        g.transform.setPosition({(x0 + x1) / 2, top - 50, 0});
        g.attach<BoxCollider>().size = {x1 - x0, 100, 40};
    }
    Object& place(const std::string& prefab, Vec3 at) {
        Prefab p = resources::loadPrefab("Prefabs/Level/" + prefab);
        EXPECT_TRUE(p) << prefab;
        Object* o = engine.spawn(p, at, {});
        o->name = p.name();
        return *o;
    }
    float x() const { return hero->transform.position().x; }
};

TEST(Caves, ASlamBreaksTheCoverAndTheExitGivesTheKeysBackAfterTwoSeconds) {
    CaveTrack s;
    s.startRun();
    ASSERT_TRUE(s.frameUntil([&] { return s.x() > CaveTrack::kCoverX - 260; }));
    s.key("w");
    s.frame(14);
    s.key("w");
    s.frame(8);
    s.key("d");
    ASSERT_TRUE(s.frameUntil([&] { return s.pc->playerInCave; }, 60));
    EXPECT_TRUE(s.body->BoxGroundPunchToFloor);
    EXPECT_EQ(s.oneShotsOf("Sound/Break"), 1);
    s.frame();
    EXPECT_EQ(s.live("CaveCover"), 0);

    // Below the pit line he lives: the cave floor takes him, and its zone takes his keys.
    ASSERT_TRUE(s.frameUntil([&] { return s.grounded() && s.y() < CaveTrack::kFloorY + 60; }, 200));
    EXPECT_TRUE(s.pc->playerAlive);
    EXPECT_TRUE(s.pc->disableKeysJump);
    EXPECT_TRUE(s.pc->disableKeysSlide);
    s.key("w");
    s.frame(3);
    EXPECT_LT(s.y(), CaveTrack::kFloorY + 60);  // no jump out of the cave

    // He runs on after the slam's landing to the exit zone, which puts him on the surface.
    ASSERT_TRUE(s.frameUntil([&] { return s.y() > 0; }, 400));
    EXPECT_NEAR(s.x(), CaveTrack::kCaveOut.x, 1);
    EXPECT_FALSE(s.pc->playerInCave);
    EXPECT_FALSE(s.pc->run);
    const double outAt = s.engine.time.time;
    ASSERT_TRUE(s.frameUntil([&] { return s.pc->run; }, 300));
    EXPECT_NEAR(s.engine.time.time - outAt, 2, 0.05);
    EXPECT_LT(s.x(), CaveTrack::kCaveOut.x + 5);  // he stood meanwhile
    EXPECT_FALSE(s.pc->disableKeysJump);
    EXPECT_FALSE(s.pc->disableKeysSlide);
    s.frame(30);
    EXPECT_GT(s.x(), CaveTrack::kCaveOut.x + 100);
}

// A hero still invulnerable after a hurt when he reaches the exit becomes vulnerable again:
// the teleport switches him off, which ends the routine that would have done it.
TEST(Caves, InvulnerabilityStillEndsAfterTheExit) {
    CaveTrack s;
    s.startRun();
    s.hero->transform.setPosition({CaveTrack::kCaveInX - 200, CaveTrack::kFloorY + 40, 0});
    s.pc->playerInCave = true;
    s.frame(3);
    s.pc->StartPlayerCantDie();
    ASSERT_TRUE(s.frameUntil([&] { return s.y() > 0; }, 120));
    EXPECT_TRUE(s.pc->playerCantDie);
    EXPECT_TRUE(s.frameUntil([&] { return !s.pc->playerCantDie; }, 200));
}

// Without a slam the cover holds: he runs over it, jumping on and off it included.
TEST(Caves, TheCoverHoldsAHeroWhoDoesNotSlam) {
    CaveTrack s;
    s.startRun();
    ASSERT_TRUE(s.frameUntil([&] { return s.x() > CaveTrack::kCoverX - 150; }));
    s.key("w");
    ASSERT_TRUE(s.frameUntil([&] { return s.x() > CaveTrack::kCoverX + 200; }));
    EXPECT_GT(s.y(), 0);
    EXPECT_FALSE(s.pc->playerInCave);
    EXPECT_EQ(s.live("CaveCover"), 1);
}

TEST(SlidePassage, AJumpAskedForInsideIsMadeAtTheWayOut) {
    test::HazardScene s;
    auto place = [&](const char* prefab, float x) {
        Object* o = s.engine.spawn(
            resources::loadPrefab(std::string("Prefabs/Level/") + prefab), {x, 0, 0}, {});
        o->name = prefab;
    };
    place("SlideIn", 300);
    place("SlideOut", 1200);
    s.startRun();
    s.pc->isSlidingNew = true;
    ASSERT_TRUE(s.frameUntil([&] { return s.pc->continueSlide; }, 120));
    EXPECT_LT(s.hero->transform.position().x, 320);
    s.pc->isSlidingNew = false;  // let go: the passage keeps him down
    s.frame(50);                 // beyond the slide's own second of game time
    EXPECT_TRUE(s.pc->playerIsSlide);
    s.key("w");
    s.frame(3);
    EXPECT_TRUE(s.pc->remeberJumpFromSlide);
    EXPECT_TRUE(s.grounded());
    EXPECT_NE(s.state(), "Jump");
    ASSERT_TRUE(s.frameUntil([&] { return s.state() == "Jump"; }, 120));
    EXPECT_GT(s.hero->transform.position().x, 1160);  // his front reaches the way out
    EXPECT_FALSE(s.pc->remeberJumpFromSlide);
    EXPECT_FALSE(s.pc->continueSlide);
    EXPECT_FALSE(s.pc->slidePressed);
}

// Pushed through a passage upright (a hurt barrier lets him by), he keeps his keys: the way out
// gives keys back only to a slider.
TEST(SlidePassage, AHeroWhoIsNotSlidingKeepsHisKeys) {
    test::HazardScene s;
    Object* in =
        s.engine.spawn(resources::loadPrefab("Prefabs/Level/SlideIn"), {300, 0, 0}, {});
    ASSERT_NE(in, nullptr);
    s.startRun();
    ASSERT_TRUE(s.frameUntil([&] { return s.hero->transform.position().x > 340; }));
    EXPECT_FALSE(s.pc->continueSlide);
    EXPECT_FALSE(s.pc->disableKeysJump);
    EXPECT_FALSE(s.pc->disableKeysSlide);
}

}  // namespace
}  // namespace zb
