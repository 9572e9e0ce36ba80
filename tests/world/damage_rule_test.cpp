// The damage rule on a running hero: who breaks the obstacle, who is hurt and how, and the
// invulnerability that makes the next obstacle break until it runs out.
#include <gtest/gtest.h>

#include "fixtures/hazards/hazard_scene.hpp"
#include "world/damage_rule.hpp"

namespace zb {
namespace {

using damage::Outcome;
using test::HazardScene;

// An obstacle whose break and hurt reactions are the shared ones, as a thorns object's are.
struct Obstacle {
    Object* object;
    Prefab burst = HazardScene::effect("Burst");
    int ownHurts = 0;

    Outcome meet() {
        const Vec3 p = object->transform.position();
        return damage::Meet(
            {.breaks =
                 [&, p](Outcome) {
                     damage::Break(burst, {p.x, p.y}, object->transform.rotation(), object, true);
                 },
             .onHurt = [&] { ++ownHurts; }});
    }
};

TEST(DamageRule, EachHeroStateBreaksTheObstacleOrHurtsTheHero) {
    struct Case {
        bool cantDie;
        int mode;
        Outcome outcome;
        int lifeLost;
        bool broken;
    };
    const Case cases[] = {
        {false, 0, Outcome::Hurts, 1, false},   {true, 0, Outcome::Shrugs, 0, true},
        {false, 1, Outcome::Smashes, 0, true},  {true, 1, Outcome::Shrugs, 0, true},
        {false, 2, Outcome::Nothing, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cantDie " << c.cantDie << " mode " << c.mode);
        HazardScene s;
        s.startRun();
        s.pc->playerCantDie = c.cantDie;
        s.pc->PlayerMode = c.mode;
        Object& thorns = s.engine.CreateObject("Thorns");
        thorns.transform.setPosition({300, 20, 7});
        Obstacle o{&thorns};

        EXPECT_EQ(o.meet(), c.outcome);
        EXPECT_EQ(s.score->life, 3 - c.lifeLost);
        const bool hurt = c.outcome == Outcome::Hurts;
        EXPECT_EQ(o.ownHurts, hurt ? 1 : 0);
        EXPECT_EQ(s.pc->Stumble, hurt);
        EXPECT_EQ(s.state() == "StumbleFull", hurt);
        EXPECT_EQ(s.oneShotsOf("Sound/Stumble"), hurt ? 1 : 0);
        // Only the hurt starts the invulnerability; a given one stays.
        EXPECT_EQ(s.pc->playerCantDie, hurt || c.cantDie);
        EXPECT_EQ(s.oneShotsOf("Sound/Break"), c.broken ? 1 : 0);
        s.frame();
        EXPECT_EQ(s.live("Thorns"), c.broken ? 0 : 1);
        EXPECT_EQ(s.live("Burst(Clone)"), c.broken ? 1 : 0);
        if (c.broken) {
            EXPECT_EQ(s.engine.find("Burst(Clone)")->transform.position(), (Vec3{300, 20, 0}));
        }
    }
}

// Running through a row of obstacles costs one life, not one for each.
TEST(DamageRule, AHurtLeavesTwoSecondsInWhichObstaclesBreak) {
    HazardScene s;
    s.startRun();
    auto meetNew = [&s] {
        Obstacle o{&s.engine.CreateObject("Thorns")};
        return o.meet();
    };
    const double hurtAt = s.engine.time.time;
    EXPECT_EQ(meetNew(), Outcome::Hurts);
    s.frame(30);
    EXPECT_EQ(meetNew(), Outcome::Shrugs);
    EXPECT_EQ(s.score->life, 2);
    ASSERT_TRUE(s.frameUntil([&] { return !s.pc->playerCantDie; }, 300));
    EXPECT_NEAR(s.engine.time.time - hurtAt, 2, 0.05);
    EXPECT_EQ(meetNew(), Outcome::Hurts);
    EXPECT_EQ(s.score->life, 1);
}

// Two obstacles in one frame after the last life: the count stays at zero.
TEST(DamageRule, AHeroOutOfLivesIsNotHurtAgain) {
    HazardScene s;
    s.startRun();
    s.score->life = 1;
    Obstacle first{&s.engine.CreateObject("Thorns")};
    Obstacle second{&s.engine.CreateObject("Thorns")};
    EXPECT_EQ(first.meet(), Outcome::Hurts);
    s.pc->playerCantDie = false;
    EXPECT_EQ(second.meet(), Outcome::Nothing);
    EXPECT_EQ(s.score->life, 0);
    EXPECT_EQ(s.live("Thorns"), 2);
}

}  // namespace
}  // namespace zb
