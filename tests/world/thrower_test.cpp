// Babushkas and their vegetables on the hero's small level, from the level's templates with
// their real clips: when a thrower starts and how her throws are spaced; what a vegetable on
// the ground does to the hero in each of his states and where; two reaching him in one frame;
// the timeout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/hazards/hazard_scene.hpp"
#include "platform/colliders.hpp"
#include "platform/resources.hpp"
#include "world/babushka_cabbage.hpp"
#include "world/babushka_radish.hpp"
#include "world/kruv.hpp"
#include "world/radish.hpp"

namespace zb {
namespace {

// A vegetable rolls with its centre this high above the ground.
constexpr float kRollY = 18;

struct Kind {
    const char* thrower;     // template under Prefabs/Level
    const char* projectile;  // template under PrefabEffects
    const char* idle;
    const char* throwing;
};
const Kind kKinds[] = {
    {"BabushkaCabbage", "Kruv", "BabushkaLookingKruv", "BabushkaThrowKruv"},
    {"BabushkaRadish", "Radish", "BabushkaLookingRadish", "BabushkaThrowRadish"},
};

struct ThrowScene : test::HazardScene {
    ThrowScene() { frame(20); }  // the hero stands praying on the ground
    Object& thrower(const Kind& k, float x) {
        return *engine.spawn(resources::loadPrefab(std::string("Prefabs/Level/") + k.thrower),
                                   {x, -20, 0});
    }
    Object& vegetable(const char* name, float dx, float y = kRollY) {
        return *engine.spawn(resources::loadPrefab(std::string("PrefabEffects/") + name),
                                   {hero->transform.position().x + dx, y, 0});
    }
    // The run has started but the hero stays where he is.
    void runInPlace() {
        pc->run = true;
        pc->speed = 0;
    }
};

TEST(Thrower, NeitherStartsWhileTheHeroPraysEvenInRange) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.thrower);
        ThrowScene s;
        Object& b = s.thrower(k, 500);
        auto* anim = b.component<Animator>();
        s.frame(60);
        EXPECT_EQ(anim->currentStateName(), k.idle);
        EXPECT_EQ(s.live(std::string(k.projectile) + "(Clone)"), 0);
        s.runInPlace();
        s.frame();
        EXPECT_EQ(anim->currentStateName(), k.throwing);
    }
}

TEST(Thrower, ThrowsThreeTimesEachReleaseAThrowAndAPauseAfterTheLast) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.thrower);
        ThrowScene s;
        Object& b = s.thrower(k, 2900);
        s.frame();
        s.runInPlace();
        const std::string clone = std::string(k.projectile) + "(Clone)";
        std::vector<double> releases;
        std::vector<Vec3> where;
        for (int i = 0; i < 60 * 8; ++i) {
            s.frame();
            // Each release makes one vegetable; note when and where it appeared.
            for (Object* r : s.engine.roots())
                if (r->name == clone && r->tag != "seen") {
                    r->tag = "seen";
                    releases.push_back(s.engine.time.time);
                    where.push_back(r->transform.position());
                }
        }
        ASSERT_EQ(releases.size(), 3u);
        // A throw clip of 0.6 s, then the babushka's throw time of 1 s before the next throw.
        const float spacing = 0.6f + b.component<Thrower>()->babooshkaThrowTime;
        EXPECT_NEAR(releases[1] - releases[0], spacing, 1.5 / 60);
        EXPECT_NEAR(releases[2] - releases[1], spacing, 1.5 / 60);
        EXPECT_NEAR(where[0].x, 2900 - 90, 7);  // it leaves her hand 90 ahead, 40 up
        EXPECT_EQ(b.component<Thrower>()->throwNum, 3);
        EXPECT_EQ(b.component<Animator>()->currentStateName(), k.idle);
    }
}

// A vegetable rolling at the standing hero, in each of his states.
TEST(Projectile, OnTheGroundItHitsBurstsOrIsSmashedByTheHerosStateAndItsBands) {
    enum Hero { Normal, CantDie, Messiah };
    struct Case {
        const char* name;
        Hero hero;
        float dx;
        float ground;  // height of what it rolls on
        int lives, points, bursts;
        bool hit;
    };
    const Case cases[] = {
        {"hit", Normal, 45, 0, 2, 10, 1, true},
        {"bursts on an invulnerable hero", CantDie, 45, 0, 3, 0, 1, false},
        {"smashed by the rider", Messiah, 45, 0, 3, 10, 1, false},
        // On a ledge 50 high its centre is 29 above the hero's: in the hit band, above the
        // rider's narrower one.
        {"rolls past the rider higher up", Messiah, 45, 50, 3, 0, 0, false},
        {"hits higher up", Normal, 45, 50, 2, 10, 1, true},
        {"behind the hero", Normal, -40, 0, 3, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThrowScene s;
        s.pc->playerCantDie = c.hero == CantDie;
        s.pc->PlayerMode = c.hero == Messiah ? 1 : 0;
        if (c.ground > 0) {
            // A ledge under the vegetable's path that stops short of the hero.
            Object& ledge = s.engine.CreateObject("Ledge");
            ledge.transform.setPosition({s.hero->transform.position().x + 60, c.ground / 2, 0});
            ledge.attach<BoxCollider>().size = {70, c.ground, 40};
        }
        Object& kruv = s.vegetable("Kruv", c.dx, c.ground + kRollY + 0.5f);
        auto* k = kruv.component<Kruv>();
        s.frameUntil([&] { return s.live("Kruv(Clone)") == 0; }, 40);
        EXPECT_EQ(s.score->life, c.lives);
        EXPECT_EQ(s.score->score, c.points);
        EXPECT_EQ(s.live("KruvExplode(Clone)"), c.bursts);
        EXPECT_EQ(s.oneShotsOf("Sound/Kruv"), c.bursts);
        EXPECT_EQ(s.live("Kruv(Clone)"), c.bursts ? 0 : 1);
        if (c.bursts) {
            EXPECT_EQ(s.pc->playerCantDie, c.hero != Messiah);
        } else {
            EXPECT_FALSE(k->KruvAttack);
        }
        if (c.hit) {
            EXPECT_EQ(s.state(), "PlayerGotHit");
        }
    }
}

TEST(Projectile, MeetBands) {
    struct Case {
        bool cantDie;
        int mode;
        bool attacked, heroAlive;
        float dx, dy;
        Projectile::Meeting m;
    };
    using M = Projectile::Meeting;
    const Case cases[] = {
        {false, 0, false, true, 49, 59, M::Hit},   {false, 0, false, true, 50, 0, M::None},
        {false, 0, false, true, 0, 0, M::None},    {false, 0, false, true, 10, -50, M::None},
        {false, 0, true, true, 10, 0, M::None},    {false, 0, false, false, 10, 0, M::None},
        {true, 0, false, true, 10, -49, M::Burst}, {true, 1, false, true, 10, 50, M::Burst},
        {false, 1, false, true, 10, 19, M::Smash}, {false, 1, false, true, 10, 20, M::None},
        {false, 1, false, true, 10, -30, M::None}, {false, 2, false, true, 10, 0, M::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.cantDie << " " << c.mode << " " << c.dx << " " << c.dy);
        EXPECT_EQ(Projectile::Meet(c.cantDie, c.mode, c.attacked, c.heroAlive, c.dx, c.dy), c.m);
    }
}

// Two vegetables reach the hero in one physics step, one on the ground and one on a ledge
// above it, in a frame of two steps: the first hurts him, the second bursts on the
// invulnerability that follows, and neither acts again in the later step before they go.
TEST(Projectile, TwoReachingTheHeroInOneStepCostOneLifeAndActOnceEach) {
    ThrowScene s;
    s.engine.time.timeScale = 2;
    Object& ledge = s.engine.CreateObject("Ledge");
    ledge.transform.setPosition({s.hero->transform.position().x + 60, 39, 0});
    ledge.attach<BoxCollider>().size = {50, 2, 40};
    s.vegetable("Kruv", 57);
    s.vegetable("Radish", 57, 40 + kRollY + 0.5f);
    s.frameUntil([&] { return s.live("Kruv(Clone)") + s.live("Radish(Clone)") == 0; }, 20);
    EXPECT_EQ(s.score->life, 2);
    EXPECT_EQ(s.score->score, 10);
    EXPECT_EQ(s.live("KruvExplode(Clone)") + s.live("RadishExplode(Clone)"), 2);
    EXPECT_EQ(s.oneShotsOf("Sound/Kruv"), 2);
    EXPECT_EQ(s.live("Score10(Clone)"), 1);
}

TEST(Projectile, AnUnspentVegetableVanishesFourSecondsAfterItWasThrown) {
    ThrowScene s;
    Object& far = s.vegetable("Radish", 3000);
    auto* r = far.component<Radish>();
    EXPECT_TRUE(r->RadishExplode);
    const float timeToDestroy = r->timeToDestroy;  // the radish is gone when it matters
    const double thrown = s.engine.time.time;
    s.frameUntil([&] { return s.live("Radish(Clone)") == 0; }, 60 * 5);
    EXPECT_NEAR(s.engine.time.time - thrown, timeToDestroy, 1.5 / 60);
    EXPECT_EQ(s.live("RadishExplode(Clone)"), 0);
}

}  // namespace
}  // namespace zb
