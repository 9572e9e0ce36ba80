#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

#include "platform/physics_world.hpp"

namespace zb {
namespace {

constexpr float kFrame = 1 / 60.0f;

// The hero's proportions: a capsule 77.7 tall, radius 20, centred on the position, so its
// bottom is 38.85 below it.
constexpr float kHalf = 77.7f / 2;

class MoverTest : public ::testing::Test {
  protected:
    PhysicsWorld w;
    ColliderId ground;

    void SetUp() override { ground = box({0, -50}, {2000, 100}); }  // top at y = 0, x to ±1000

    ColliderId box(Vec2 centre, Vec2 size, float z = 0) {
        BodyDesc bd;
        bd.position = {centre.x, centre.y, z};
        BodyId b = w.createBody(bd);
        ColliderDesc cd;
        cd.shape = ColliderShape::box(size);
        return w.addCollider(b, cd);
    }

    BodyId hero(Vec2 at, float z = 0) {
        MoverSettings s;
        s.stepOffset = 0.3f * s.height;  // about 23
        return w.createMover(s, {at.x, at.y, z});
    }

    // Runs like the hero's controller: constant speed, gravity by hand, velocity reset when
    // grounded.
    void run(BodyId m, int frames, float speed = 380) {
        for (int i = 0; i < frames; ++i) {
            vy_ = w.onGround(m) ? 0 : vy_;
            vy_ -= 400 * kFrame;
            w.move(m, Vec2{speed, vy_} * kFrame, kFrame);
        }
    }
    float vy_ = 0;
};

TEST_F(MoverTest, LandsAndStaysGroundedOnFlatGround) {
    BodyId m = hero({0, kHalf + 5});
    EXPECT_FALSE(w.onGround(m));
    unsigned flags = w.move(m, {0, -10}, kFrame);
    EXPECT_EQ(flags, CollisionFlags::Below);
    EXPECT_TRUE(w.onGround(m));
    const float bottom = w.position(m).y - kHalf;
    EXPECT_GE(bottom, 0.5f);  // the skin keeps it just above
    EXPECT_LE(bottom, 1.5f);
    EXPECT_NEAR(w.velocity(m).y, (bottom + kHalf - (kHalf + 5)) / kFrame, 1e-2f);

    const float x0 = w.position(m).x;
    for (int i = 0; i < 60; ++i) {
        run(m, 1);
        ASSERT_TRUE(w.onGround(m)) << "frame " << i;
    }
    EXPECT_NEAR(w.position(m).x - x0, 380, 0.01f);
    EXPECT_NEAR(w.position(m).y - kHalf, bottom, 0.1f);
    EXPECT_NEAR(w.velocity(m).x, 380, 0.1f);
}

TEST_F(MoverTest, SlidesDownAWallAndReportsTheHit) {
    ColliderId wall = box({100, 300}, {40, 600});  // face at x = 80
    BodyId m = hero({50, 300});
    const float y0 = w.position(m).y;
    unsigned flags = 0;
    for (int i = 0; i < 10; ++i) flags = w.move(m, {10, -5}, kFrame);
    EXPECT_EQ(flags, CollisionFlags::Sides);
    EXPECT_NEAR(w.position(m).x, 80 - 20 - 1, 0.05f);  // radius and skin short of the face
    EXPECT_NEAR(w.position(m).y, y0 - 50, 1e-3f);      // the fall goes on
    ASSERT_FALSE(w.lastHits(m).empty());
    EXPECT_EQ(w.lastHits(m)[0].collider, wall);
    EXPECT_NEAR(w.lastHits(m)[0].normal.x, -1, 1e-3f);
    EXPECT_NEAR(w.lastHits(m)[0].point.x, 80, 0.05f);
}

struct StepCase {
    float stepHeight;
    bool climbs;
};

TEST_F(MoverTest, ClimbsSmallStepsButNotTallOnes) {
    // The round bottom rides over corners within the slope limit, about 6 units above the
    // step offset.
    for (StepCase c :
         {StepCase{10, true}, StepCase{28, true}, StepCase{40, false}, StepCase{60, false}}) {
        SCOPED_TRACE(c.stepHeight);
        PhysicsWorld& world = w;
        ColliderId step = box({300, c.stepHeight / 2}, {200, c.stepHeight});
        BodyId m = hero({0, kHalf + 1});
        run(m, 60);  // 380 units: the step starts at 200
        if (c.climbs) {
            EXPECT_GT(world.position(m).x, 300);
            EXPECT_NEAR(world.position(m).y - kHalf, c.stepHeight + 1, 0.5f);
            EXPECT_TRUE(world.onGround(m));
        } else {
            EXPECT_NEAR(world.position(m).x, 200 - 20 - 1, 0.05f);
            // Blocked means exactly still: the controller tests for a zero speed.
            const float x = world.position(m).x;
            run(m, 1);
            EXPECT_EQ(world.position(m).x, x);
            EXPECT_EQ(world.velocity(m).x, 0);
            EXPECT_TRUE(world.touchedSides(m) & CollisionFlags::Sides);
        }
        world.destroyBody(world.body(step));
        world.destroyBody(m);
    }
}

TEST_F(MoverTest, RunningOffALedgeUngroundsAndFalls) {
    BodyId m = hero({900, kHalf + 1});
    run(m, 10);
    ASSERT_TRUE(w.onGround(m));
    int frames = 0;
    while (w.onGround(m) && frames < 60) {
        run(m, 1);
        ++frames;
    }
    EXPECT_FALSE(w.onGround(m));
    // Leaves when the capsule's bottom curve rolls past the edge at x = 1000.
    EXPECT_GT(w.position(m).x, 1000);
    EXPECT_LT(w.position(m).x, 1000 + 20);
    run(m, 30);
    EXPECT_FALSE(w.onGround(m));
    EXPECT_LT(w.velocity(m).y, -100);
}

TEST_F(MoverTest, GrowingBackFromASlideLeavesTheGround) {
    BodyId m = hero({0, kHalf + 1});
    w.move(m, {0, -1}, kFrame);
    MoverSettings s = w.moverSettings(m);
    s.height = 30;
    w.setMoverSettings(m, s);
    run(m, 60);  // the low capsule keeps its centre, so it drops onto the ground
    ASSERT_TRUE(w.onGround(m));
    ASSERT_NEAR(w.position(m).y - 20, 1, 0.5f);  // below 2 × radius it is a circle
    // Stand up as the hero's body does: 10 units up, full height about the same centre.
    Vec3 p = w.position(m);
    w.setPose(m, {p.x, p.y + 10, p.z}, 0);
    s.height = 77.7f;
    w.setMoverSettings(m, s);
    w.move(m, {0, -0.1f}, kFrame);  // standing still: only the push-out lifts it
    EXPECT_GE(w.position(m).y - kHalf, 0.4f);
    EXPECT_TRUE(w.onGround(m));
    run(m, 30);
    EXPECT_NEAR(w.position(m).y - kHalf, 1, 0.5f);
    EXPECT_TRUE(w.onGround(m));
}

TEST_F(MoverTest, MoversBlockWithoutPushingAndOnlyInTheirPlane) {
    BodyId runner = hero({0, kHalf + 1});
    BodyId standing = hero({200, kHalf + 1});
    BodyId gone = hero({400, kHalf + 1}, 100);  // a defeated enemy moved out of the plane
    run(runner, 60);
    EXPECT_NEAR(w.position(runner).x, 200 - 40 - 1, 0.05f);
    EXPECT_EQ(w.position(standing).x, 200);

    w.destroyBody(standing);
    run(runner, 60);
    EXPECT_GT(w.position(runner).x, 450);
    EXPECT_EQ(w.position(gone).x, 400);
}

TEST_F(MoverTest, SolidsOutOfTheMoverPlaneAndTriggersDoNotBlock) {
    box({200, 50}, {40, 100}, 100);  // a barrier pushed back to z = 100
    BodyDesc bd;
    bd.position = {300, 50, 0};
    BodyId zone = w.createBody(bd);
    ColliderDesc cd;
    cd.shape = ColliderShape::box({40, 100});
    cd.isTrigger = true;
    ColliderId zc = w.addCollider(zone, cd);
    BodyId m = hero({0, kHalf + 1});
    run(m, 60);
    EXPECT_NEAR(w.position(m).x, 380, 0.05f);

    w.setTrigger(zc, false);  // made solid again, it blocks
    w.setPose(m, {0, kHalf + 1, 0}, 0);
    run(m, 60);
    EXPECT_NEAR(w.position(m).x, 300 - 20 - 20 - 1, 0.05f);
}

// A blocked mover asked the same move again and again gets the answer it had; any change to it
// or to what blocks it must be seen on its next move.
struct BlockedCase {
    const char* change;
    float dx;  // from where the wall held the mover
};

// The blocked mover and a box over its head, near but clear of every probe: lowered a little,
// the box still takes no part; lowered to just over the head, it stops the step-up probe.
TEST_F(MoverTest, ABlockedMoverSeesAColliderNearItComeIntoPlay) {
    box({200, 50}, {40, 100});  // face at x = 180
    ColliderId above = box({159, 160}, {40, 100});
    BodyId m = hero({159, kHalf + 1});  // top at 78.7
    auto metAbove = [&] {
        const auto& hits = w.lastHits(m);
        return std::any_of(hits.begin(), hits.end(),
                           [&](const MoverHit& h) { return h.collider == above; });
    };
    for (int i = 0; i < 30; ++i) w.move(m, {5, -1}, kFrame);
    const Vec3 held = w.position(m);
    ASSERT_FALSE(metAbove());
    w.setPose(w.body(above), {159, 156, 0}, 0);  // bottom at 106
    for (int i = 0; i < 3; ++i) w.move(m, {5, -1}, kFrame);
    EXPECT_EQ(w.position(m).x, held.x);
    EXPECT_EQ(w.position(m).y, held.y);
    EXPECT_FALSE(metAbove());
    w.setPose(w.body(above), {159, held.y + kHalf + 50.5f, 0}, 0);  // half a unit over the head
    w.move(m, {5, -1}, kFrame);
    EXPECT_TRUE(metAbove());
}

TEST_F(MoverTest, ABlockedMoverSeesEveryChangeToWhatBlocksIt) {
    for (BlockedCase c : {BlockedCase{"wall moved into it", -10}, BlockedCase{"wall off", 5},
                          BlockedCase{"wall made a trigger", 5}, BlockedCase{"wall reshaped", -10},
                          BlockedCase{"mover out of the plane", 5}}) {
        SCOPED_TRACE(c.change);
        ColliderId wall = box({200, 50}, {40, 100});  // face at x = 180
        BodyId m = hero({100, kHalf + 1});
        for (int i = 0; i < 30; ++i) w.move(m, {5, -1}, kFrame);
        const float held = w.position(m).x;
        ASSERT_NEAR(held, 180 - 20 - 1, 0.05f);
        // Repeated, the move still reports what it met.
        const auto& hits = w.lastHits(m);
        EXPECT_TRUE(std::any_of(hits.begin(), hits.end(),
                                [&](const MoverHit& h) { return h.collider == wall; }));
        const std::string change = c.change;
        if (change == "wall moved into it")
            w.setPose(w.body(wall), {190, 50, 0}, 0);
        else if (change == "wall off")
            w.setEnabled(wall, false);
        else if (change == "wall made a trigger")
            w.setTrigger(wall, true);
        else if (change == "wall reshaped")
            w.setShape(wall, ColliderShape::box({60, 100}));
        else
            w.setPose(m, {held, w.position(m).y, 100}, 0);
        w.move(m, {5, -1}, kFrame);
        EXPECT_NEAR(w.position(m).x, held + c.dx, 0.05f);
        w.destroyBody(w.body(wall));
        w.destroyBody(m);
    }
}

// Moves pick the solids near them from the world's grid of them, in the order of their
// indices, and fall back to the broad phase's own order when an answer could hang on it. Twin
// worlds, one of them walking the broad phase, go through the same changes: every move must
// come out the same to the bit, hits and all.
struct TwinCase {
    const char* name;
    // Builds the scene (the same in both worlds) and changes it at a frame.
    void (*build)(PhysicsWorld& w);
    void (*change)(PhysicsWorld& w, int frame);
    float speed;
    float heroX = 0;
};

ColliderId twinBox(PhysicsWorld& w, Vec2 centre, Vec2 size, BodyKind kind = BodyKind::Static) {
    BodyDesc bd;
    bd.kind = kind;
    bd.position = {centre.x, centre.y, 0};
    BodyId b = w.createBody(bd);
    ColliderDesc cd;
    cd.shape = ColliderShape::box(size);
    return w.addCollider(b, cd);
}

// The colliders made after the hero, by the order they were made in (the same ids in both).
ColliderId made(int n) {
    return ColliderId{static_cast<std::uint32_t>(1 + n), 1};
}

void noChange(PhysicsWorld&, int) {}

TEST(MoverGrid, MovesComeOutAsTheBroadPhaseWouldHaveThem) {
    const TwinCase cases[] = {
        // Ground of boxes that overlap or meet under the capsule: the downward sweep meets two
        // of them at exactly the same distance, and keeps the first it measures.
        {"seam, left box first",
         [](PhysicsWorld& w) {
             twinBox(w, {-500, -50}, {1000, 100});
             twinBox(w, {500, -50}, {1000, 100});
             twinBox(w, {40, -50}, {40, 100});
         },
         noChange, 60},
        {"seam, right box first",
         [](PhysicsWorld& w) {
             twinBox(w, {40, -50}, {40, 100});
             twinBox(w, {500, -50}, {1000, 100});
             twinBox(w, {-500, -50}, {1000, 100});
         },
         noChange, 60},
        {"standing on a seam",
         [](PhysicsWorld& w) {
             twinBox(w, {500, -50}, {1000, 100});
             twinBox(w, {-500, -50}, {1000, 100});
         },
         noChange, 0},
        // A wall sent far away and brought back into the path.
        {"wall away and back",
         [](PhysicsWorld& w) {
             twinBox(w, {0, -50}, {4000, 100});
             twinBox(w, {300, 50}, {40, 100});
         },
         [](PhysicsWorld& w, int frame) {
             if (frame == 5) w.setPose(w.body(made(1)), {90000, 50, 0}, 0);
             if (frame == 40) w.setPose(w.body(made(1)), {500, 50, 0}, 0);
         },
         380},
        // Two walls put into the standing hero from both sides: the push-out moves it out of
        // one, then the other, in the order it measures them.
        {"pushed out between walls",
         [](PhysicsWorld& w) {
             twinBox(w, {0, -50}, {4000, 100});
             twinBox(w, {37, 1000}, {40, 100});
             twinBox(w, {-35, 1000}, {40, 100});
         },
         [](PhysicsWorld& w, int frame) {
             if (frame != 10) return;
             w.setPose(w.body(made(1)), {37, 50, 0}, 0);
             w.setPose(w.body(made(2)), {-35, 50, 0}, 0);
         },
         0},
        // Farther out than the grid reaches: the moves ask the broad phase.
        {"far from the origin",
         [](PhysicsWorld& w) {
             twinBox(w, {3e6f, -50}, {4000, 100});
             twinBox(w, {3e6f + 300, 50}, {40, 100});
         },
         noChange, 380, 3e6f},
        // A crate falls off a ledge over the path and lands in front of the hero.
        {"crate falls into reach",
         [](PhysicsWorld& w) {
             twinBox(w, {0, -50}, {4000, 100});
             twinBox(w, {400, 600}, {40, 40}, BodyKind::Dynamic);
         },
         noChange, 300},
        // A wall switched off and on, and one on a body switched off and on, and a wall that
        // grows into the path and is made a trigger.
        {"walls off and on",
         [](PhysicsWorld& w) {
             twinBox(w, {0, -50}, {4000, 100});
             twinBox(w, {200, 50}, {40, 100});
             twinBox(w, {600, 50}, {40, 100});
             twinBox(w, {1000, 50}, {40, 100});
         },
         [](PhysicsWorld& w, int frame) {
             if (frame == 20) w.setEnabled(made(1), false);
             if (frame == 60) w.setEnabled(made(1), true);
             if (frame == 70) w.setEnabled(w.body(made(2)), false);
             if (frame == 100) w.setEnabled(w.body(made(2)), true);
             if (frame == 110) w.setShape(made(3), ColliderShape::box({400, 100}));
             if (frame == 150) w.setTrigger(made(3), true);
         },
         380},
    };
    for (const TwinCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld::Settings off;
        off.solidGrid = false;
        PhysicsWorld grid, tree(off);
        PhysicsWorld* worlds[] = {&grid, &tree};
        BodyId hero;
        for (PhysicsWorld* w : worlds) {
            hero = w->createMover({}, {c.heroX, kHalf + 1, 0});
            c.build(*w);
        }
        float vy = 0;
        for (int frame = 0; frame < 200; ++frame) {
            SCOPED_TRACE(frame);
            vy = grid.onGround(hero) ? 0 : vy - 400 * kFrame;
            for (PhysicsWorld* w : worlds) {
                c.change(*w, frame);
                w->move(hero, Vec2{c.speed, vy} * kFrame, kFrame);
                w->step(kFrame);
            }
            ASSERT_EQ(std::bit_cast<std::uint32_t>(grid.position(hero).x),
                      std::bit_cast<std::uint32_t>(tree.position(hero).x));
            ASSERT_EQ(std::bit_cast<std::uint32_t>(grid.position(hero).y),
                      std::bit_cast<std::uint32_t>(tree.position(hero).y));
            ASSERT_EQ(grid.touchedSides(hero), tree.touchedSides(hero));
            const auto& a = grid.lastHits(hero);
            const auto& b = tree.lastHits(hero);
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].collider, b[i].collider);
                EXPECT_EQ(std::bit_cast<std::uint32_t>(a[i].normal.x),
                          std::bit_cast<std::uint32_t>(b[i].normal.x));
                EXPECT_EQ(std::bit_cast<std::uint32_t>(a[i].point.x),
                          std::bit_cast<std::uint32_t>(b[i].point.x));
            }
        }
    }
}

}  // namespace
}  // namespace zb
