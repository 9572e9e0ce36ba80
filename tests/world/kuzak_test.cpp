// Cossacks on the hero's small level, built from the level's templates with their real clips:
// where blows and the strike reach, what each blow takes, the strike after the hold, the
// Messiah rider, scoring once, a Cossack removed during its hold, and the two simpler variants.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/hazards/hazard_scene.hpp"
#include "platform/log.hpp"
#include "platform/resources.hpp"
#include "world/kuzak.hpp"
#include "world/kuzak_drop.hpp"
#include "world/kuzak_pendulum.hpp"
#include "world/kuzak_trigger.hpp"

namespace zb {
namespace {

struct KuzakScene : test::HazardScene {
    // A Cossack of `type` with its feet on the ground, `dx` ahead of the standing hero.
    Kuzak& place(const std::string& type, float dx) {
        Prefab p = resources::loadPrefab("Prefabs/Level/Kuzak" + type);
        EXPECT_TRUE(p);
        const float half = type == "3" ? 65 : 55;
        Object* root = engine.spawn(p, {hero->transform.position().x + dx, half, 0});
        Kuzak* k = root->transform.find("Kuzak")->object().component<Kuzak>();
        EXPECT_NE(k, nullptr);
        return *k;
    }
    // The hero stands on the ground, praying (he does not move on his own).
    void settle() { frame(20); }
    Object& rootOf(Kuzak& k) { return *k.object().parent(); }
    using HazardScene::state;
    std::string state(Kuzak& k) { return k.component<Animator>()->currentStateName(); }
};

TEST(KuzakZones, BlowsAndTheStrikeReachOnlyAheadOfTheHeroAndTypeTwoOnlyNearHisHeight) {
    struct Case {
        const char* type;
        float dx, dy;
        bool punch, kick, swing, strike;
    };
    const Case cases[] = {
        {"1", 25, -39, true, true, true, true},      // face to face on the ground
        {"1", 0, -39, false, false, false, false},   // level with the hero
        {"1", -5, -39, false, false, false, false},  // behind him
        {"1", 50, -39, false, false, true, true},
        {"1", 49, -300, true, false, false, false},  // any height for a punch of types 1 and 3
        {"3", 49, 200, true, false, false, false},
        {"2", 49, -89, true, true, true, true},
        {"2", 49, -90, false, true, true, true},
        {"2", 49, 49, true, false, true, true},
        {"2", 49, 50, false, false, false, false},
        {"1", 30, 10, true, false, true, true},  // kick band ends at 10
        {"1", 30, -100, true, false, false, false},
        {"1", 99, 0, false, false, true, true},
        {"1", 100, 0, false, false, true, false},  // the strike needs him within 100
        {"1", 349, 0, false, false, true, false},
        {"1", 350, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " dx " << c.dx << " dy " << c.dy);
        EXPECT_EQ(Kuzak::Zones::Punch(c.type, c.dx, c.dy), c.punch);
        EXPECT_EQ(Kuzak::Zones::Kick(c.dx, c.dy), c.kick);
        EXPECT_EQ(Kuzak::Zones::Swing(c.dx, c.dy), c.swing);
        EXPECT_EQ(Kuzak::Zones::Strike(c.dx, c.dy), c.strike);
    }
}

// Two punches, one kick or one slam from above defeat a default Cossack; each type scores its
// own pop-up once, and a blow that does not defeat him knocks him back first.
TEST(Kuzak, TwoPunchesOrOneKickOrOneSlamDefeatADefaultCossackAndHeScoresOnce) {
    enum Blow { Punch, Kick, Slam };
    struct Case {
        Blow blow;
        const char* type;
        int blowsToDefeat;
        const char* death;
        int points;
    };
    const Case cases[] = {
        {Punch, "1", 2, "KuzakDead1", 25},
        {Kick, "2", 1, "KuzakDead2", 20},
        {Slam, "3", 1, "KuzakSmashed3", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.death);
        KuzakScene s;
        s.settle();
        Kuzak& k = s.place(c.type, 600);
        s.frame();
        auto* trigger =
            s.rootOf(k).transform.find("KuzakTrigger")->object().component<KuzakTrigger>();
        s.body->BoxGroundPunchToFloor = c.blow == Slam;
        auto strike = [&] {
            if (c.blow == Punch) k.KuzakGotHit();
            if (c.blow == Kick) k.KuzakGotKick();
            if (c.blow == Slam) trigger->onOverlapBegin(*s.mover);
        };
        for (int i = 1; i < c.blowsToDefeat; ++i) {
            strike();
            EXPECT_TRUE(k.KuzakAlive);
            EXPECT_TRUE(k.KuzakComeBack);
            EXPECT_EQ(s.state(k), "KuzakComeBack" + std::string(c.type));
            k.RunCompleteDelegate();
        }
        strike();
        EXPECT_FALSE(k.KuzakAlive);
        EXPECT_EQ(s.state(k), c.death);
        EXPECT_EQ(s.score->score, c.points);
        EXPECT_FLOAT_EQ(s.rootOf(k).transform.position().z, 100);
        EXPECT_EQ(s.oneShotsOf("Sound/Punch"), c.blowsToDefeat);

        // Dead: more blows of every kind, in reach and with the hero attacking, change nothing.
        const Vec3 lying = s.rootOf(k).transform.position();
        k.KuzakGotHit();
        k.KuzakGotKick();
        k.KuzakGotHitFromPunchFn();
        EXPECT_EQ(s.oneShotsOf("Sound/Punch"), c.blowsToDefeat);
        s.pc->PlayerHit = true;
        s.rootOf(k).transform.setPosition({s.hero->transform.position().x + 30, lying.y, 100});
        s.frame(30);
        EXPECT_EQ(s.score->score, c.points);
        EXPECT_FLOAT_EQ(s.rootOf(k).transform.position().x, s.hero->transform.position().x + 30);
    }
}

// A rising hero passes through the slam zone harmlessly; so does one that is not slamming.
TEST(Kuzak, TheSlamZoneNeedsAHeroComingDownInASlam) {
    KuzakScene s;
    s.settle();
    Kuzak& k = s.place("1", 600);
    s.frame();
    auto* trigger =
        s.rootOf(k).transform.find("KuzakTrigger")->object().component<KuzakTrigger>();
    s.pc->jumpDirection = 1;
    s.body->BoxGroundPunchToFloor = true;
    trigger->onOverlapBegin(*s.mover);
    s.pc->jumpDirection = 0;
    s.body->BoxGroundPunchToFloor = false;
    trigger->onOverlapBegin(*s.mover);
    EXPECT_EQ(k.points, 2);
    EXPECT_TRUE(k.KuzakAlive);
}

// The real slam: the hero comes down on a Cossack's head from above and smashes him there; the
// Cossack leaves the hero's plane, so the hero lands on the ground behind.
TEST(Kuzak, ASlamFromAboveLandsInTheZoneOverHisHead) {
    KuzakScene s;
    s.startRun();
    const float x = s.hero->transform.position().x + 150;
    Kuzak& k = s.place("1", 150);
    s.frame();
    s.hero->transform.setPosition({x, 420, 0});
    s.pc->PunchToFloor();
    s.pc->moveDirection.y = static_cast<float>(s.pc->punchToFloorForce);
    ASSERT_TRUE(s.frameUntil([&] { return !k.KuzakAlive; }, 60));
    EXPECT_EQ(s.state(k), "KuzakSmashed1");
    EXPECT_EQ(s.score->score, 25);
    EXPECT_EQ(s.score->life, 3);
    EXPECT_TRUE(s.frameUntil([&] { return s.grounded(); }, 60));
    EXPECT_LT(s.y(), 45);  // on the ground, not on the Cossack
}

// A Cossack running in swings, holds for KuzakAttackTime after the swing and strikes then, if
// the hero is within reach and neither punching nor slamming.
TEST(Kuzak, TheStrikeComesAfterTheHoldOnlyIfTheHeroIsInReachAndNotAttacking) {
    struct Case {
        const char* name;
        float dx;
        bool punching, slamming;
        bool struck;
    };
    const Case cases[] = {
        {"in reach", 95, false, false, true},
        {"punching", 95, true, false, false},
        {"slamming", 95, false, true, false},
        {"out of reach", 300, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KuzakScene s;
        s.settle();
        Kuzak& k = s.place("1", c.dx);
        ASSERT_TRUE(s.frameUntil([&] { return s.state(k) == "KuzakSwingHold1"; }, 60));
        EXPECT_TRUE(s.pc->KuzakNear);
        const double held = s.engine.time.time;
        s.pc->PlayerHit = c.punching;
        s.body->BoxGroundPunchToFloor = c.slamming;
        s.frameUntil([&] { return s.engine.time.time - held >= 0.45; });
        EXPECT_EQ(s.score->life, 3) << "too early";
        s.frameUntil([&] { return s.score->life < 3; }, 60);
        if (c.struck) {
            EXPECT_EQ(s.score->life, 2);
            EXPECT_NEAR(s.engine.time.time - held, k.KuzakAttackTime, 1.5 / 60);
            EXPECT_TRUE(k.KuzakAttack);
            EXPECT_EQ(s.state(), "PlayerGotHit");
        } else {
            EXPECT_EQ(s.score->life, 3);
            EXPECT_FALSE(k.KuzakAttack);
        }
    }
}

// The strike ends and the Cossack runs again; a Cossack that comes back swings anew.
TEST(Kuzak, AfterTheStrikeTheCossackRunsAgain) {
    KuzakScene s;
    s.settle();
    Kuzak& k = s.place("1", 95);
    ASSERT_TRUE(s.frameUntil([&] { return k.KuzakAttack; }, 120));
    ASSERT_TRUE(s.frameUntil([&] { return !k.KuzakAttack; }, 60));
    EXPECT_FALSE(k.KuzakSwing);
    EXPECT_TRUE(k.KuzakRun);
}

TEST(Kuzak, ItNeverSwingsAtAMessiahRiderWhoseTouchDefeatsIt) {
    KuzakScene s;
    s.settle();
    s.pc->PlayerMode = 1;
    Kuzak& k = s.place("3", 200);
    bool swung = false;
    s.frameUntil(
        [&] {
            swung |= k.KuzakSwing;
            return !k.KuzakAlive;
        },
        600);
    EXPECT_FALSE(swung);
    EXPECT_FALSE(k.KuzakAlive);
    EXPECT_EQ(s.state(k), "KuzakDead3");
    EXPECT_EQ(s.score->score, 50);
    EXPECT_EQ(s.score->life, 3);
    EXPECT_FALSE(s.pc->KuzakNear);
}

// Its strike routine waits while the Cossack is removed (passed by, or its stretch of track
// cleared): the routine ends with it and the hero is not struck by a Cossack that is gone.
TEST(Kuzak, ACossackRemovedDuringItsHoldNeverStrikes) {
    for (bool sameFrame : {false, true}) {
        SCOPED_TRACE(sameFrame ? "removed in the frame the hold ends" : "removed during the hold");
        KuzakScene s;
        s.settle();
        Kuzak& k = s.place("1", 95);
        ASSERT_TRUE(s.frameUntil([&] { return s.state(k) == "KuzakSwingHold1"; }, 60));
        const double held = s.engine.time.time;
        log::Capture cap;
        // Either a few frames into the hold, or in the frame before the one whose routine phase
        // ends it: the removal is then still pending while the routine would resume.
        if (sameFrame)
            s.frameUntil(
                [&] { return s.engine.time.time + 1.0 / 60 + 1e-6 >= held + k.KuzakAttackTime; });
        else
            s.frame(5);
        s.engine.destroy(&s.rootOf(k));
        s.frame(40);
        EXPECT_EQ(s.score->life, 3);
        EXPECT_EQ(s.live("Kuzak1(Clone)"), 0);
        EXPECT_EQ(cap.count("ERROR"), 0u);
    }
}

TEST(Kuzak, TheContactFlagFollowsTheHerosColliderInAndOut) {
    KuzakScene s;
    s.settle();
    Kuzak& k = s.place("2", 600);
    s.frame();
    k.onOverlapBegin(*s.mover);
    EXPECT_TRUE(s.pc->KuzakThouchPlayer);
    k.onOverlapEnd(*s.mover);
    EXPECT_FALSE(s.pc->KuzakThouchPlayer);
    EXPECT_EQ(s.score->life, 3);  // contact alone does no harm
}

TEST(Kuzak, APassedCossackIsRemoved) {
    KuzakScene s;
    s.settle();
    Kuzak& k = s.place("1", -650);
    s.frame(2);
    EXPECT_EQ(s.live("Kuzak1(Clone)"), 0);
    (void)k;
}

TEST(KuzakPendulum, StartsSwingingNearTheHeroAndFallsToEveryAttackingMove) {
    struct Case {
        const char* name;
        bool hit, kick, slam;
        int mode;
        bool falls;
    };
    const Case cases[] = {
        {"punch", true, false, false, 0, true},        {"kick", false, true, false, 0, true},
        {"slam", false, false, true, 0, true},         {"Messiah", false, false, false, 1, true},
        {"running by", false, false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KuzakScene s;
        s.settle();
        Object* o = s.engine.spawn(resources::loadPrefab("Prefabs/Level/KuzakPendulum"),
                                             {900, 430, 0});
        auto* p = o->component<KuzakPendulum>();
        auto* anim = o->component<Animator>();
        s.frame();
        EXPECT_FALSE(p->KuzakPlay);
        o->transform.setPosition({840, 430, 0});
        s.frame();
        EXPECT_TRUE(p->KuzakPlay);
        EXPECT_EQ(anim->currentStateName(), "Kuzak3Pendolum");
        s.pc->PlayerHit = c.hit;
        s.body->PlayerKick = c.kick;
        s.body->BoxGroundPunchToFloor = c.slam;
        s.pc->PlayerMode = c.mode;
        p->onOverlapBegin(*s.mover);
        EXPECT_EQ(anim->currentStateName(), c.falls ? "KuzakPendolumDead" : "Kuzak3Pendolum");
        EXPECT_EQ(s.score->score, c.falls ? 50 : 0);
    }
}

// The dropping Cossack's clips decide by "PlayerDistanceX": he waits, drops when the hero is
// 650 ahead, lands and shouts, and is bowled over when the hero reaches him.
TEST(KuzakDrop, DropsWhenTheHeroComesCloseAndIsBowledOverWhenHeReachesHim) {
    KuzakScene s;
    s.settle();
    Object* o =
        s.engine.spawn(resources::loadPrefab("Prefabs/Level/KuzakDrop"), {1000, 0, 0});
    auto* anim = o->component<Animator>();
    s.frame(10);
    EXPECT_EQ(anim->currentStateName(), "KuzakDropWait");
    EXPECT_FLOAT_EQ(anim->readFloat("PlayerDistanceX"), 1000);
    o->transform.setPosition({640, 0, 0});
    s.frame();
    s.frame();
    EXPECT_EQ(anim->currentStateName(), "KuzakDropFall");
    s.frame(40);
    EXPECT_EQ(anim->currentStateName(), "KuzakDropShout");
    o->transform.setPosition({30, 0, 0});
    s.frame(2);
    EXPECT_EQ(anim->currentStateName(), "KuzakDropFlat");
}

}  // namespace
}  // namespace zb
