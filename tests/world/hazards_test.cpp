// The terrain hazards made from the level's templates, met by a running hero: each obstacle's
// break and hurt in every hero state, the once-guards, the moving thorns and hay, and pig mud.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fixtures/hazards/hazard_scene.hpp"
#include "platform/colliders.hpp"
#include "platform/resources.hpp"
#include "platform/rigidbody.hpp"
#include "platform/sprite_animator.hpp"
#include "world/hay_air.hpp"
#include "world/hay_drop.hpp"
#include "world/pig_mud.hpp"
#include "world/pig_mud_side_jump.hpp"
#include "world/thorns_high.hpp"
#include "world/thorns_low.hpp"

namespace zb {
namespace {

using test::HazardScene;

// The three states differ in two fields that Level sets: only Invulnerable has playerCantDie, and
// only Messiah has PlayerMode 1.
enum class Hero { Vulnerable, Invulnerable, Messiah };

const char* nameOf(Hero h) {
    return h == Hero::Vulnerable     ? "vulnerable"
           : h == Hero::Invulnerable ? "invulnerable"
                                     : "Messiah";
}

struct Level : HazardScene {
    // The state is set after startRun(), so nothing done while starting the run can overwrite it.
    explicit Level(Hero h) {
        startRun();
        pc->playerCantDie = h == Hero::Invulnerable;
        pc->PlayerMode = h == Hero::Messiah ? 1 : 0;
    }
    Object& place(const std::string& name, Vec3 at) {
        Prefab p = resources::loadPrefab("Prefabs/Level/" + name);
        EXPECT_TRUE(p) << name;
        Object* o = engine.spawn(p, at, {});
        o->name = p.name();  // as the map names it: barriers are told apart by name
        return *o;
    }
    // The hero's collider entering each trigger of the object, or hitting a rolling bale.
    void touch(Object& o) {
        // The list is complete before the first reaction runs. A reaction may destroy the object
        // or one of its children, so these pointers are good only because that removal waits for
        // the frame; do not run a frame inside this loop.
        for (Component* c : allComponents(o)) {
            // A rolling bale reacts to a solid contact, so it gets a Contact naming the hero and
            // his mover. Other typed components, apart from box and sphere colliders, get a
            // trigger entry, whether they react to it or not.
            if (c->type() && c->typeName() == "HayDrop") {
                Contact col;
                col.object = hero;
                col.collider = mover;
                c->onContactBegin(col);
            } else if (c->type() && c->typeName() != "BoxCollider" &&
                       c->typeName() != "SphereCollider") {
                c->onOverlapBegin(*mover);
            }
        }
    }
    // Walks depth first, the object's own components before those of its children, because some
    // templates keep their triggers on child objects, as PigMud does.
    static std::vector<Component*> allComponents(Object& o) {
        std::vector<Component*> out;
        for (const auto& c : o.components()) out.push_back(c.get());
        for (Object* ch : o.children())
            for (Component* c : allComponents(*ch)) out.push_back(c);
        return out;
    }
    // Looks only among root objects and skips one already marked destroyed. The empty result
    // stands for "no burst", so it compares directly with the table's `effect`.
    std::optional<Vec3> effectAt() const {
        for (Object* r : engine.roots())
            if (r->name == "BoxExplode(Clone)" && !r->isDestroyed()) return r->transform.position();
        return std::nullopt;
    }
};

TEST(Hazards, EachObstacleBreaksOrHurtsAsTheTableSays) {
    constexpr Vec3 kAt{1000, 0, 0};
    struct Row {
        const char* prefab;
        Hero hero;
        bool broken;                 // the obstacle is gone
        std::optional<Vec3> effect;  // where its burst appears
        bool breakSound;
        // Read only in rows where the obstacle stays: 0 means it kept its depth, 60 is a rolling
        // bale moved aside and 100 a barrier. In rows with `broken` set the value is unused.
        float zAfter;           // depth of an obstacle that stays
        const char* goneChild;  // a child removed on hurt
    };
    const Vec3 at = kAt;
    // This is the obstacle's position moved by 20 in x and 100 in y.
    const Vec3 messiahSlide{1020, 100, 0};
    const Row rows[] = {
        {"Thorns", Hero::Vulnerable, false, std::nullopt, false, 0, nullptr},
        {"Thorns", Hero::Invulnerable, true, at, true, 0, nullptr},
        {"Thorns", Hero::Messiah, true, at, true, 0, nullptr},
        // A falling bale always breaks, and hurts in the normal mode as well.
        {"HayAir", Hero::Vulnerable, true, at, true, 0, nullptr},
        {"HayAir", Hero::Invulnerable, true, at, true, 0, nullptr},
        {"HayAir", Hero::Messiah, true, at, true, 0, nullptr},
        // A rolling bale leaves the plane first; one that hurts stays there.
        {"HayDrop", Hero::Vulnerable, false, std::nullopt, false, 60, nullptr},
        {"HayDrop", Hero::Invulnerable, true, at, true, 0, nullptr},
        {"HayDrop", Hero::Messiah, true, at, true, 0, nullptr},
        {"GroundBump", Hero::Vulnerable, false, std::nullopt, false, 100, "FlatSpaceSmall"},
        {"GroundBump", Hero::Invulnerable, true, at, false, 0, nullptr},
        {"HazirBump", Hero::Vulnerable, false, std::nullopt, false, 100, "FlatSpace"},
        {"HazirBumpArrow", Hero::Vulnerable, false, std::nullopt, false, 100, "FlatSpace"},
        {"HazirBumpArrow", Hero::Messiah, true, at, false, 0, nullptr},
        {"Barn", Hero::Vulnerable, false, std::nullopt, false, 100, nullptr},
        {"Barn", Hero::Invulnerable, true, at, false, 0, nullptr},
        // The rider meets a barrier to slide under higher up.
        {"Barn", Hero::Messiah, true, messiahSlide, false, 0, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.prefab) + ", " + nameOf(r.hero) + " hero");
        Level s(r.hero);
        Object& o = s.place(r.prefab, kAt);
        // The name is copied because the object may be gone after the frame below, when it is
        // needed to count the survivors.
        const std::string name = o.name;
        s.touch(o);

        // Whether he is hurt follows from the hero's state and not from `broken`, because the
        // falling bale does both: it breaks and still costs a vulnerable hero a life.
        const bool hurt = r.hero == Hero::Vulnerable;
        EXPECT_EQ(s.score->life, hurt ? 2 : 3);
        EXPECT_EQ(s.pc->Stumble, hurt);
        EXPECT_EQ(s.oneShotsOf("Sound/Break"), r.breakSound ? 1 : 0);
        if (!r.broken) {
            EXPECT_FLOAT_EQ(o.transform.position().z, r.zAfter);
            // A hurt barrier lets the hero through.
            if (r.zAfter == 100) {
                // Depth 100 occurs in the table only for barriers, so it also selects the rows in
                // which the collider must have become a trigger.
                EXPECT_TRUE(o.component<Collider>()->isTrigger);
            }
        }
        EXPECT_EQ(s.effectAt(), r.effect);
        // Burst and depth are read before this frame, while the obstacle still exists. The
        // survivors and the removed child are checked after it, once removals have taken effect.
        s.frame();
        EXPECT_EQ(s.live(name), r.broken ? 0 : 1);
        if (r.goneChild) {
            Object* barrier = s.engine.find(name);
            ASSERT_NE(barrier, nullptr);
            EXPECT_EQ(barrier->transform.find(r.goneChild), nullptr);
        }
    }
}

// Thorns and barriers hurt again on a second entry; bales take their reaction once.
TEST(Hazards, OnlyTheBalesGuardAgainstASecondEntry) {
    struct Row {
        const char* prefab;
        int livesLost;
    };
    for (const Row& r :
         {Row{"Thorns", 2}, Row{"GroundBump", 2}, Row{"Barn", 2}, Row{"HayDrop", 1}}) {
        SCOPED_TRACE(r.prefab);
        Level s(Hero::Vulnerable);
        Object& o = s.place(r.prefab, {1000, 0, 0});
        s.touch(o);
        // The first hurt made the hero invulnerable. Without this reset the second touch would
        // break the thorns instead of hurting him, and a bale's own guard could not be told from
        // his invulnerability.
        s.pc->playerCantDie = false;
        s.touch(o);
        // Two hurts leave 3 - 2 = 1 life, and the guarded bale leaves 3 - 1 = 2.
        EXPECT_EQ(s.score->life, 3 - r.livesLost);
    }
}

TEST(Hazards, MovingThornsWaitForTheHeroToPassThenSlideForTheirTime) {
    struct Row {
        const char* prefab;
        float direction;
    };
    // ThornsLow slides up and ThornsHigh down. Multiplying the movement by `direction` makes it
    // positive for both, so they share the same expectations.
    for (const Row& r : {Row{"ThornsLow", 1}, Row{"ThornsHigh", -1}}) {
        SCOPED_TRACE(r.prefab);
        Level s(Hero::Vulnerable);
        Object& thorns = s.place(r.prefab, {300, 50, 8});
        // The component is looked up by the prefab's name, which is also its type name, and the
        // cast is unchecked: a new row needs a component derived from MovingThorns.
        auto* mover = static_cast<MovingThorns*>(thorns.component(r.prefab));
        ASSERT_NE(mover, nullptr);
        mover->ThornsTime = 0.5f;
        s.frameUntil([&] { return s.hero->transform.position().x > 290; }, 120);
        EXPECT_FLOAT_EQ(thorns.transform.position().y, 50);  // still, until he is past
        s.frameUntil([&] { return mover->ThornsUp; }, 120);
        const float moved = (thorns.transform.position().y - 50) * r.direction;
        // A slide of 0.5 seconds at 300 a second covers 150. The tolerance is 300 / 60 * 2 = 10,
        // two frames of movement at 60 frames a second.
        EXPECT_NEAR(moved, 300 * 0.5f, 300.0f / 60 * 2);
        // Another 30 frames must add nothing, which shows that the slide ends when ThornsUp is
        // set.
        s.frame(30);
        EXPECT_FLOAT_EQ((thorns.transform.position().y - 50) * r.direction, moved);
    }
}

TEST(Hazards, AHangingBaleFallsStraightWhenTheHeroComesWithin700) {
    Level s(Hero::Vulnerable);
    Object& bale = s.place("HayAir", {1000, 200, 0});
    auto* body = bale.component<Rigidbody>();
    // The bale hangs at 1000, so the hero comes within 700 at x = 300. The wait stops just past
    // 280, where the bale must still hang without gravity, and the fall may begin only once he is
    // beyond 290.
    s.frameUntil([&] { return s.hero->transform.position().x > 1000 - 700 - 20; }, 200);
    EXPECT_FALSE(body->useGravity);
    EXPECT_FLOAT_EQ(bale.transform.position().y, 200);
    s.frameUntil([&] { return body->useGravity; }, 20);
    EXPECT_GT(s.hero->transform.position().x, 1000 - 700 - 10);
    EXPECT_EQ(body->constraints, HayAir::kFallConstraints);
    s.frame(10);
    EXPECT_LT(bale.transform.position().y, 195);
    EXPECT_FLOAT_EQ(bale.transform.position().x, 1000);
}

TEST(Hazards, ARollingBaleIsPushedAtTheHeroForFiveSeconds) {
    Level s(Hero::Vulnerable);
    s.pc->run = false;  // he stands at x = 0, 700 from the bale
    Object& bale = s.place("HayDrop", {700, 42, 0});
    auto* hay = bale.component<HayDrop>();
    const double t0 = s.engine.time.time;
    s.frame(30);
    EXPECT_LT(bale.component<Rigidbody>()->velocity().x, -10);
    // KuzakPlay turns true when the push is over. At 60 frames a second 400 frames are about 6.7
    // seconds, enough for the five-second push, and the 0.05 allowed below is three frames.
    s.frameUntil([&] { return hay->KuzakPlay; }, 400);
    EXPECT_NEAR(s.engine.time.time - t0, HayDrop::kPushTime, 0.05);
}

TEST(Hazards, PigMudBouncesOnlyAFallingUnslammingHero) {
    struct Row {
        const char* trigger;  // which of the mud's two triggers he enters
        bool rising, shouldShake, slam;
        // The rows enclose each lower limit from both sides: the top trigger accepts -4 and
        // refuses -6, while the side trigger accepts -29 and refuses -31.
        float heroAboveTrigger;  // hero y minus the trigger object's y
        bool bounces;
    };
    // The first row meets all the conditions of the top trigger, and each later top row changes
    // just one of them. At the side, rising and slamming are both accepted, and only shouldShake
    // or too low a position prevents the bounce.
    const Row rows[] = {
        {"PigMudTop", false, false, false, 40, true},
        {"PigMudTop", true, false, false, 40, false},
        {"PigMudTop", false, true, false, 40, false},
        {"PigMudTop", false, false, true, 40, false},
        {"PigMudTop", false, false, false, -4, true},
        {"PigMudTop", false, false, false, -6, false},
        {"PigMudSide", true, false, false, 0, true},  // rising does not matter at the side
        {"PigMudSide", false, false, true, 0, true},
        {"PigMudSide", false, true, false, 0, false},
        {"PigMudSide", false, false, false, -29, true},
        {"PigMudSide", false, false, false, -31, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << r.trigger << " rising " << r.rising << " shake " << r.shouldShake
                     << " slam " << r.slam << " at " << r.heroAboveTrigger);
        Level s(Hero::Vulnerable);
        Object& mud = s.place("PigMud", {1000, 0, 0});
        Object& t = mud.transform.find(r.trigger)->object();
        // The height is measured from the trigger's own object and not from the mud's root, so the
        // rows hold wherever the template puts its triggers.
        s.hero->transform.setPosition({990, t.transform.position().y + r.heroAboveTrigger, 0});
        s.pc->jumpDirection = r.rising ? 1 : 0;
        s.pc->shouldShake = r.shouldShake;
        s.body->BoxGroundPunchToFloor = r.slam;
        // Only the chosen trigger's components are called. Level::touch() would enter both
        // triggers, and a bounce from one would hide a refusal by the other.
        for (const auto& c : t.components())
            if (c->typeName() == "PigMud" || c->typeName() == "PigMudSideJump")
                c->onOverlapBegin(*s.mover);
        EXPECT_EQ(s.pc->playerBounce, r.bounces);
        EXPECT_EQ(s.oneShotsOf("Sound/Pig"), r.bounces ? 1 : 0);
        // The reaction sits on the child trigger, but the animation it starts belongs to the mud's
        // root object.
        EXPECT_EQ(mud.component<SpriteAnimator>()->Playing(), r.bounces);
    }
}

}  // namespace
}  // namespace zb
