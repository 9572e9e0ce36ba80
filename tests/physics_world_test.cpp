#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/physics_world.hpp"

namespace zb {
namespace {

constexpr float kDt = 0.02f;

BodyId staticBox(PhysicsWorld& w, Vec3 pos, Vec2 size, bool trigger = false) {
    BodyDesc bd;
    bd.position = pos;
    BodyId b = w.createBody(bd);
    ColliderDesc cd;
    cd.shape = ColliderShape::box(size);
    cd.isTrigger = trigger;
    w.addCollider(b, cd);
    return b;
}

BodyId dynamicBody(PhysicsWorld& w, Vec3 pos, float mass, bool gravity, ColliderShape shape) {
    BodyDesc bd;
    bd.kind = BodyKind::Dynamic;
    bd.position = pos;
    bd.mass = mass;
    bd.useGravity = gravity;
    BodyId b = w.createBody(bd);
    ColliderDesc cd;
    cd.shape = shape;
    w.addCollider(b, cd);
    return b;
}

// Something crosses a 100 × 100 trigger at the origin from x = -300 to x = +300.
enum class Actor { Mover, Dynamic, Kinematic };
struct TriggerCase {
    const char* name;
    Actor actor;
    float triggerZ;
    bool leavePlaneMidway;  // the actor's z becomes 100 while it is inside
    int enters, exits;
};

class TriggerCrossing : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerCrossing, EntersAndExitsOncePerCrossingInItsPlane) {
    const TriggerCase& tc = GetParam();
    PhysicsWorld w;
    BodyId trigger = staticBox(w, {0, 0, tc.triggerZ}, {100, 100}, true);
    ColliderId triggerCollider = w.colliders(trigger)[0];
    BodyId actor;
    if (tc.actor == Actor::Mover) {
        MoverSettings ms;
        ms.radius = 10;
        ms.height = 40;
        actor = w.createMover(ms, {-300, 0, 0});
    } else {
        BodyDesc bd;
        bd.kind = tc.actor == Actor::Dynamic ? BodyKind::Dynamic : BodyKind::Kinematic;
        bd.position = {-300, 0, 0};
        bd.useGravity = false;
        actor = w.createBody(bd);
        ColliderDesc cd;
        cd.shape = ColliderShape::circle(10);
        w.addCollider(actor, cd);
        if (tc.actor == Actor::Dynamic) w.setVelocity(actor, {600, 0});
    }
    int enters = 0, exits = 0;
    float exitX = 0;
    for (int i = 0; i < 50; ++i) {  // 12 units a step, 600 in all
        Vec3 p = w.position(actor);
        if (tc.actor == Actor::Mover) w.move(actor, {12, 0}, kDt);
        if (tc.actor == Actor::Kinematic) w.setPose(actor, {p.x + 12, p.y, p.z}, 0);
        if (tc.leavePlaneMidway && std::abs(p.x) < 6) {
            Vec3 q = w.position(actor);
            w.setPose(actor, {q.x, q.y, 100}, 0);
        }
        w.step(kDt);
        for (const TriggerEvent& e : w.triggerEvents()) {
            EXPECT_EQ(e.trigger, triggerCollider);
            EXPECT_EQ(w.body(e.other), actor);
            if (e.enter) {
                ++enters;
            } else {
                ++exits;
                exitX = w.position(actor).x;
            }
        }
    }
    EXPECT_EQ(enters, tc.enters);
    EXPECT_EQ(exits, tc.exits);
    if (tc.leavePlaneMidway) {
        EXPECT_NEAR(exitX, 0, 13);  // left by depth, not by walking out
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerCrossing,
    ::testing::Values(TriggerCase{"MoverSamePlane", Actor::Mover, 0, false, 1, 1},
                      TriggerCase{"DynamicSamePlane", Actor::Dynamic, 0, false, 1, 1},
                      TriggerCase{"KinematicSamePlane", Actor::Kinematic, 0, false, 1, 1},
                      TriggerCase{"MoverDepthApart", Actor::Mover, 100, false, 0, 0},
                      TriggerCase{"DynamicDepthApart", Actor::Dynamic, 60, false, 0, 0},
                      TriggerCase{"MoverLeavesPlaneInside", Actor::Mover, 0, true, 1, 1},
                      TriggerCase{"DynamicLeavesPlaneInside", Actor::Dynamic, 0, true, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A ball of radius 10 set down just inside or just outside a trigger's edge: the trigger sees
// it exactly when the shapes overlap, whatever the trigger's shape and turn.
struct EdgeCase {
    const char* name;
    ColliderShape shape;
    float angle;
    Vec2 at;  // the ball's centre, the trigger being at the origin
    bool meets;
};

TEST(PhysicsTriggers, ARoundBodyMeetsATriggerExactlyAtItsEdge) {
    const float in = 9.5f, out = 10.5f;  // centre distance from the trigger's outline
    const float diag = 0.7071068f;
    const EdgeCase cases[] = {
        {"circle, inside", ColliderShape::circle(30), 0, {30 + in, 0}, true},
        {"circle, outside", ColliderShape::circle(30), 0, {0, -(30 + out)}, false},
        {"capsule side, inside", ColliderShape::capsule(20, 100), 0, {20 + in, 25}, true},
        {"capsule side, outside", ColliderShape::capsule(20, 100), 0, {-(20 + out), -25}, false},
        {"capsule end, inside", ColliderShape::capsule(20, 100), 0, {0, 50 + in}, true},
        {"capsule end, outside", ColliderShape::capsule(20, 100), 0, {0, -(50 + out)}, false},
        {"box face, inside", ColliderShape::box({60, 40}), 0, {30 + in, 5}, true},
        {"box face, outside", ColliderShape::box({60, 40}), 0, {0, 20 + out}, false},
        {"box corner, inside", ColliderShape::box({60, 40}), 0, {30 + in * diag, 20 + in * diag},
         true},
        {"box corner, outside", ColliderShape::box({60, 40}), 0,
         {-30 - out * diag, -20 - out * diag}, false},
        {"turned box, inside", ColliderShape::box({60, 40}), kPi / 2, {20 + in, 0}, true},
        {"turned box, outside", ColliderShape::box({60, 40}), kPi / 2, {0, 30 + out}, false},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        BodyDesc td;
        td.angle = c.angle;
        BodyId trigger = w.createBody(td);
        ColliderDesc cd;
        cd.shape = c.shape;
        cd.isTrigger = true;
        w.addCollider(trigger, cd);
        BodyDesc bd;
        bd.kind = BodyKind::Kinematic;
        bd.position = {c.at.x, c.at.y, 0};
        BodyId ball = w.createBody(bd);
        ColliderDesc ballShape;
        ballShape.shape = ColliderShape::circle(10);
        w.addCollider(ball, ballShape);
        w.step(kDt);
        const auto& events = w.triggerEvents();
        EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                [](const TriggerEvent& e) { return e.enter; }),
                  c.meets ? 1 : 0);
    }
}

TEST(PhysicsTriggers, MovingTriggerOverStillMoverAndSilentRemoval) {
    PhysicsWorld w;
    BodyId mover = w.createMover({}, {0, 0, 0});
    BodyDesc bd;
    bd.kind = BodyKind::Kinematic;
    bd.position = {-200, 0, 0};
    BodyId zone = w.createBody(bd);
    ColliderDesc cd;
    cd.shape = ColliderShape::box({50, 50});
    cd.isTrigger = true;
    ColliderId zc = w.addCollider(zone, cd);

    w.setPose(zone, {0, 0, 0}, 0);
    w.step(kDt);
    ASSERT_EQ(w.triggerEvents().size(), 1u);
    EXPECT_TRUE(w.triggerEvents()[0].enter);
    EXPECT_EQ(w.triggerEvents()[0].trigger, zc);
    EXPECT_EQ(w.triggerEvents()[0].other, w.moverCollider(mover));
    w.step(kDt);
    EXPECT_TRUE(w.triggerEvents().empty());  // still inside: nothing new

    // Disabling ends the overlap without an exit; enabling inside enters again.
    w.setEnabled(zc, false);
    w.step(kDt);
    EXPECT_TRUE(w.triggerEvents().empty());
    w.setEnabled(zc, true);
    w.step(kDt);
    ASSERT_EQ(w.triggerEvents().size(), 1u);
    EXPECT_TRUE(w.triggerEvents()[0].enter);

    w.destroyBody(zone);
    w.step(kDt);
    EXPECT_TRUE(w.triggerEvents().empty());
    EXPECT_FALSE(w.exists(zc));
}

// The trigger pass looks again only at colliders that changed: every kind of change to one
// side of a pair that stands still must still be seen, once.
TEST(PhysicsTriggers, ChangesToOneSideOfAStillPairAreSeenOnce) {
    struct Row {
        const char* name;
        Vec3 at;         // the trigger's body; the still mover stands at the origin
        bool isTrigger;  // as it is created
        std::function<void(PhysicsWorld&, BodyId)> change;
        int enters, exits;
    };
    auto collider = [](PhysicsWorld& w, BodyId b) { return w.colliders(b)[0]; };
    const Row rows[] = {
        {"static trigger moved onto it", {300, 0, 0}, true,
         [](PhysicsWorld& w, BodyId b) { w.setPose(b, {10, 0, 0}, 0); }, 1, 0},
        {"trigger grown over it", {90, 0, 0}, true,
         [&](PhysicsWorld& w, BodyId b) {
             w.setShape(collider(w, b), ColliderShape::box({200, 100}));
         },
         1, 0},
        {"solid turned into a trigger", {10, 0, 0}, false,
         [&](PhysicsWorld& w, BodyId b) { w.setTrigger(collider(w, b), true); }, 1, 0},
        {"trigger moved out of its plane", {10, 0, 0}, true,
         [](PhysicsWorld& w, BodyId b) { w.setPose(b, {10, 0, 100}, 0); }, 0, 1},
        {"body switched off and on", {10, 0, 0}, true,
         [](PhysicsWorld& w, BodyId b) {
             w.setEnabled(b, false);
             w.step(kDt);
             w.setEnabled(b, true);
         },
         1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PhysicsWorld w;
        w.createMover({}, {0, 0, 0});
        BodyId zone = staticBox(w, r.at, {100, 100}, r.isTrigger);
        w.step(kDt);
        // What stood from the start: a trigger overlapping the mover entered at once.
        const bool overlapped = r.isTrigger && std::abs(r.at.x) < 50;
        EXPECT_EQ(w.triggerEvents().size(), overlapped ? 1u : 0u);
        w.step(kDt);
        EXPECT_TRUE(w.triggerEvents().empty());

        r.change(w, zone);
        w.step(kDt);
        int enters = 0, exits = 0;
        for (const TriggerEvent& e : w.triggerEvents()) (e.enter ? enters : exits)++;
        EXPECT_EQ(enters, r.enters);
        EXPECT_EQ(exits, r.exits);
        w.step(kDt);
        EXPECT_TRUE(w.triggerEvents().empty());
    }
}

// A mover walking a long way meets each trigger along it, wherever it stands, and none that
// was removed or switched off on the way.
TEST(PhysicsTriggers, LongWalkMeetsEveryTriggerStillThere) {
    PhysicsWorld w;
    BodyId mover = w.createMover({}, {-900, 0, 0});
    std::vector<BodyId> zones;
    for (float x : {-600.f, -300.f, 0.f, 300.f, 600.f, 900.f, 2000.f})
        zones.push_back(staticBox(w, {x, 0, 0}, {60, 100}, true));
    int enters = 0, exits = 0;
    for (int i = 0; i < 200; ++i) {  // 12 units a step, to x = 1500
        if (i == 50) {
            w.destroyBody(zones[3]);        // at 300, before the mover gets there
            w.setEnabled(zones[4], false);  // at 600
        }
        w.move(mover, {12, 0}, kDt);
        w.step(kDt);
        for (const TriggerEvent& e : w.triggerEvents()) (e.enter ? enters : exits)++;
    }
    EXPECT_EQ(enters, 4);  // -600, -300, 0, 900
    EXPECT_EQ(exits, 4);
}

// A mover meets each trigger wherever it lies and however large it is: below and left of
// the rest, above them, spanning a long way, or too large to be filed by place.
TEST(PhysicsTriggers, MoverMeetsTriggersWhereverTheyLie) {
    struct Spot {
        Vec3 at;
        Vec2 size;
        Vec2 visit;
    };
    const std::vector<Spot> spots = {
        {{300, 0, 0}, {60, 100}, {300, 0}},
        {{-700, -900, 0}, {60, 100}, {-700, -900}},
        {{200, 1200, 0}, {60, 60}, {200, 1200}},
        {{0, -3000, 0}, {20000, 40}, {-9000, -3000}},
        {{1e6f, 1e6f, 0}, {4e5f, 4e5f}, {9e5f, 1.1e6f}},
    };
    PhysicsWorld w;
    const Vec3 away{0, 5000, 0};
    BodyId mover = w.createMover({}, away);
    std::vector<BodyId> zones;
    for (const Spot& s : spots) zones.push_back(staticBox(w, s.at, s.size, true));
    w.step(kDt);
    for (size_t i = 0; i < spots.size(); ++i) {
        SCOPED_TRACE(i);
        w.setPose(mover, {spots[i].visit.x, spots[i].visit.y, 0}, 0);
        w.step(kDt);
        ASSERT_EQ(w.triggerEvents().size(), 1u);
        EXPECT_TRUE(w.triggerEvents()[0].enter);
        EXPECT_EQ(w.triggerEvents()[0].trigger, w.colliders(zones[i])[0]);
        w.setPose(mover, away, 0);
        w.step(kDt);
        ASSERT_EQ(w.triggerEvents().size(), 1u);
        EXPECT_FALSE(w.triggerEvents()[0].enter);
    }
    w.destroyBody(zones.back());
    w.setPose(mover, {spots.back().visit.x, spots.back().visit.y, 0}, 0);
    w.step(kDt);
    EXPECT_TRUE(w.triggerEvents().empty());
}

// Two still triggers never meet; once one of them moves (a body turned kinematic) they do.
TEST(PhysicsTriggers, StillPairMeetsOnceOneSideTurnsMoving) {
    PhysicsWorld w;
    BodyDesc bd;
    BodyId a = w.createBody(bd);
    ColliderDesc cd;
    cd.shape = ColliderShape::circle(30);
    cd.isTrigger = true;
    w.addCollider(a, cd);
    staticBox(w, {20, 0, 0}, {100, 100}, true);
    w.step(kDt);
    EXPECT_TRUE(w.triggerEvents().empty());
    w.setKind(a, BodyKind::Kinematic);
    w.step(kDt);
    ASSERT_EQ(w.triggerEvents().size(), 1u);
    EXPECT_TRUE(w.triggerEvents()[0].enter);
    w.step(kDt);
    EXPECT_TRUE(w.triggerEvents().empty());
}

// The step looks only at bodies that are not static: one made dynamic after it was created
// falls from then on, and one made static again stays where it is.
TEST(PhysicsBodies, ABodyMadeDynamicFallsAndMadeStaticAgainStays) {
    PhysicsWorld w;
    BodyDesc bd;
    bd.position = {0, 500, 0};
    BodyId a = w.createBody(bd);
    w.addCollider(a, {ColliderShape::box({40, 40})});
    for (int i = 0; i < 10; ++i) w.step(kDt);
    EXPECT_EQ(w.position(a).y, 500);
    w.setKind(a, BodyKind::Dynamic);
    for (int i = 0; i < 10; ++i) w.step(kDt);
    const float fell = w.position(a).y;
    EXPECT_LT(fell, 500);
    w.setKind(a, BodyKind::Static);
    for (int i = 0; i < 10; ++i) w.step(kDt);
    EXPECT_EQ(w.position(a).y, fell);
}

TEST(PhysicsCollisions, FallingBoxEntersGroundAndExitsWhenItLeavesThePlane) {
    PhysicsWorld w;
    BodyId ground = staticBox(w, {0, -50, 0}, {1000, 100});
    BodyId box = dynamicBody(w, {0, 100, 0}, 1, true, ColliderShape::box({40, 40}));
    int enters = 0;
    for (int i = 0; i < 100; ++i) {
        w.step(kDt);
        for (const CollisionEvent& e : w.collisionEvents()) {
            ASSERT_TRUE(e.enter);
            ++enters;
            const bool groundFirst = w.body(e.a) == ground;
            EXPECT_EQ(w.body(groundFirst ? e.b : e.a), box);
            // The normal runs from a to b: upward when the ground is a.
            EXPECT_NEAR(e.normal.y, groundFirst ? 1.f : -1.f, 1e-3f);
            EXPECT_NEAR(e.point.y, 0, 2);
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_NEAR(w.position(box).y, 20, 1.5f);  // resting on the ground

    Vec3 p = w.position(box);
    w.setPose(box, {p.x, p.y, 60}, w.angle(box));
    w.step(kDt);
    ASSERT_EQ(w.collisionEvents().size(), 1u);
    EXPECT_FALSE(w.collisionEvents()[0].enter);
    for (int i = 0; i < 50; ++i) w.step(kDt);
    EXPECT_LT(w.position(box).y, -100);  // out of the ground's plane it falls through
}

TEST(PhysicsCollisions, RollingBodyHitsAMover) {
    PhysicsWorld w;
    staticBox(w, {0, -50, 0}, {4000, 100});
    BodyId mover = w.createMover({}, {0, 40, 0});
    BodyId bale = dynamicBody(w, {300, 40, 0}, 1, true, ColliderShape::circle(40));
    w.setVelocity(bale, {-400, 0});
    bool hit = false;
    for (int i = 0; i < 100 && !hit; ++i) {
        w.move(mover, {0, -1}, kDt);
        w.step(kDt);
        for (const CollisionEvent& e : w.collisionEvents())
            hit |= e.enter && (w.body(e.a) == mover || w.body(e.b) == mover);
    }
    EXPECT_TRUE(hit);
    EXPECT_NEAR(w.position(mover).x, 0, 1e-3f);  // movers are not pushed
}

struct ForceCase {
    PushKind mode;
    Vec2 force;
    float mass;
    Vec2 velocityAfterOneStep;
};

TEST(PhysicsRigidbody, PushKindsChangeVelocityAsTheyShould) {
    const ForceCase cases[] = {
        {PushKind::Force, {15000, 10000}, 1, {300, 200}},  // F / m × dt
        {PushKind::Force, {15000, 10000}, 2, {150, 100}},
        {PushKind::Acceleration, {500, 0}, 3, {10, 0}},  // a × dt, whatever the mass
        {PushKind::Impulse, {100, 0}, 2, {50, 0}},       // J / m
        {PushKind::SpeedChange, {100, -20}, 5, {100, -20}},
    };
    for (const ForceCase& c : cases) {
        PhysicsWorld w;
        BodyId b = dynamicBody(w, {}, c.mass, false, ColliderShape::circle(20));
        w.addForce(b, c.force, c.mode);
        w.step(kDt);
        EXPECT_NEAR(w.velocity(b).x, c.velocityAfterOneStep.x, 0.01f) << int(c.mode);
        EXPECT_NEAR(w.velocity(b).y, c.velocityAfterOneStep.y, 0.01f) << int(c.mode);
        w.step(kDt);  // the force acted once only
        EXPECT_NEAR(w.velocity(b).x, c.velocityAfterOneStep.x, 0.01f) << int(c.mode);
    }
}

TEST(PhysicsRigidbody, SteadyForceAndGravityMoveTheExpectedDistance) {
    PhysicsWorld w;  // gravity 981 units/s²
    BodyId pushed = dynamicBody(w, {0, 0, 0}, 2, false, ColliderShape::circle(20));
    BodyId falling = dynamicBody(w, {500, 0, 0}, 1, true, ColliderShape::circle(20));
    BodyId floating = dynamicBody(w, {1000, 0, 0}, 1, false, ColliderShape::circle(20));
    for (int i = 0; i < 50; ++i) {
        w.addForce(pushed, {1000, 0});  // 500 units/s² for one second
        w.step(kDt);
    }
    // Semi-implicit Euler: a dt² n(n+1)/2, within 3% of ½ a t².
    EXPECT_NEAR(w.position(pushed).x, 500 * kDt * kDt * 50 * 51 / 2, 0.5f);
    EXPECT_NEAR(w.position(falling).y, -981 * kDt * kDt * 50 * 51 / 2, 1.0f);
    EXPECT_EQ(w.position(floating).y, 0);

    w.setUseGravity(floating, true);
    w.step(kDt);
    EXPECT_LT(w.position(floating).y, 0);
}

TEST(PhysicsRigidbody, ConstraintsFreezeAxesAndRotation) {
    PhysicsWorld w;
    // Mask 18 (position x and rotation x): the body falls straight down.
    BodyId frozenX = dynamicBody(w, {0, 0, 0}, 1, true, ColliderShape::circle(20));
    w.setConstraints(frozenX, 18);
    w.setVelocity(frozenX, {300, 0});
    BodyId frozenY = dynamicBody(w, {500, 0, 0}, 1, true, ColliderShape::circle(20));
    w.setConstraints(frozenY, BodyLocks::SlideY);
    w.setVelocity(frozenY, {300, 0});
    BodyId noSpin = dynamicBody(w, {1000, 0, 0}, 1, false, ColliderShape::box({40, 40}));
    w.setConstraints(noSpin, BodyLocks::SpinZ);
    w.setAngularVelocity(noSpin, 5);
    for (int i = 0; i < 25; ++i) w.step(kDt);
    EXPECT_EQ(w.position(frozenX).x, 0);
    EXPECT_LT(w.position(frozenX).y, -50);
    EXPECT_NEAR(w.position(frozenY).x, 650, 1);
    EXPECT_EQ(w.position(frozenY).y, 0);
    EXPECT_EQ(w.angle(noSpin), 0);
}

TEST(PhysicsQueries, OverlapCircleHonoursShapeAndDepth) {
    PhysicsWorld w;
    BodyId near = staticBox(w, {100, 0, 0}, {50, 50});  // edge at x = 75
    BodyId far = staticBox(w, {200, 0, 0}, {50, 50});   // edge at x = 175
    BodyId deep = staticBox(w, {0, 0, 400}, {50, 50});  // depth 380 to 420
    BodyId book = staticBox(w, {0, 60, 0}, {20, 20}, true);
    struct Case {
        Vec3 centre;
        float radius;
        bool triggers;
        std::vector<BodyId> expected;
    } cases[] = {
        {{0, 0, 0}, 80, true, {near, book}},
        {{0, 0, 0}, 80, false, {near}},
        {{0, 0, 0}, 70, false, {}},
        {{0, 0, -20}, 400, true, {near, far, book}},  // up to z = 380: short of the deep box
        {{0, 0, 0}, 400, true, {near, far, deep, book}},
    };
    for (const Case& c : cases) {
        std::vector<BodyId> got;
        for (ColliderId id : w.overlapCircle(c.centre, c.radius, c.triggers))
            got.push_back(w.body(id));
        auto byIndex = [](BodyId a, BodyId b) { return a.index < b.index; };
        std::sort(got.begin(), got.end(), byIndex);
        std::vector<BodyId> want = c.expected;
        std::sort(want.begin(), want.end(), byIndex);
        EXPECT_EQ(got, want) << "radius " << c.radius << " z " << c.centre.z;
    }
}

TEST(PhysicsQueries, DownwardRayFindsGroundSkippingWhatItStartsIn) {
    PhysicsWorld w;
    BodyId ground = staticBox(w, {0, -50, 0}, {1000, 100});  // top at y = 0
    staticBox(w, {0, 100, 0}, {40, 40}, true);               // trigger from y = 80 to 120
    BodyId hero = w.createMover({}, {0, 200, 0});

    auto hit = w.castRay({0, 200, 0}, {0, -1}, 1000, {.useDepth = true, .hitTriggers = false});
    ASSERT_TRUE(hit);
    EXPECT_EQ(w.body(hit->collider), ground);
    EXPECT_NEAR(hit->distance, 200, 0.1f);
    EXPECT_NEAR(hit->point.y, 0, 0.1f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-4f);
    EXPECT_NE(w.body(hit->collider), hero);

    auto trig = w.castRay({0, 200, 0}, {0, -1}, 1000);
    ASSERT_TRUE(trig);
    EXPECT_NEAR(trig->distance, 80, 0.1f);

    EXPECT_FALSE(w.castRay({0, 200, 0}, {0, -1}, 150, {.hitTriggers = false}));
    // Carried out of the plane (z = -100), the ray meets the ground only when depth is ignored.
    EXPECT_FALSE(w.castRay({0, 200, -100}, {0, -1}, 1000));
    EXPECT_TRUE(w.castRay({0, 200, -100}, {0, -1}, 1000, {.useDepth = false}));
}

}  // namespace
}  // namespace zb
