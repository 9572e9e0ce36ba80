/*
 * Drives an Engine in frames of 1/60 s and checks that colliders, rigid bodies and the character
 * mover keep object transforms and the physics world in step. The fixture lays a ground slab and
 * puts a hero on it; tests add objects, run frames() and then compare positions, Recorder logs or
 * the answers of Physics queries. Transforms and collider fields are written directly, so a change
 * is followed by a frame before it is checked. The last test queries without a frame, because new
 * components must be found at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/character_mover.hpp"
#include "platform/colliders.hpp"
#include "platform/engine.hpp"
#include "platform/physics_service.hpp"
#include "platform/rigidbody.hpp"

namespace zb {
namespace {

constexpr float kFrame = 1 / 60.0f;

// Writes down the callbacks its object receives.
struct Recorder : Component {
    std::vector<std::string> log;
    void onOverlapBegin(Collider& other) override {
        log.push_back("enter " + other.object().name);
    }
    void onOverlapEnd(Collider& other) override {
        log.push_back("exit " + other.object().name);
    }
    void onContactBegin(const Contact& c) override {
        log.push_back("hit " + c.object->name);
        normalY = c.normal.y;
    }
    // Holds the latest contact only, while log keeps them all.
    float normalY = 0;
};

// Runs the hero like his controller: speed, gravity by hand, move() every frame.
struct Runner : Component {
    Ref<CharacterMover> mover;
    float speed = 380;
    float vy = 0;
    // Looked up once, so the CharacterMover must be on the object by its first frame; SetUp
    // attaches it before any test adds a Runner.
    void onFirstFrame() override { mover = component<CharacterMover>(); }
    void onFrame() override {
        // Reset before gravity is added, so a grounded hero still moves down by 400/60/60, about
        // 0.11 units, in a frame and keeps touching the ground. Without the reset the fall speed
        // would grow while he runs.
        if (mover->onGround()) vy = 0;
        vy -= 400 * time().delta;
        mover->move(Vec3{speed, vy, 0} * time().delta);
    }
};

class PhysicsComponents : public ::testing::Test {
  protected:
    Engine e;
    Object* hero = nullptr;

    void SetUp() override {
        Object& ground = e.CreateObject("Ground");
        // Half of the height of 100 below zero, so the top is at y = 0. The slab reaches x = ±2000
        // and z = ±20.
        ground.transform.localPosition = {0, -50, 0};
        ground.attach<BoxCollider>().size = {4000, 100, 40};
        hero = &e.CreateObject("Player");
        hero->transform.localPosition = {0, 40, 0};
        hero->attach<CharacterMover>();
        hero->attach<Recorder>();
    }

    Object& trigger(const std::string& name, Vec3 at) {
        Object& o = e.CreateObject(name);
        o.transform.localPosition = at;
        auto& c = o.attach<SphereCollider>();
        c.radius = 20;
        c.isTrigger = true;
        o.attach<Recorder>();
        return o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kFrame);
    }
    std::vector<std::string>& logOf(Object& o) { return o.component<Recorder>()->log; }
};

TEST_F(PhysicsComponents, HeroRunsThroughATriggerInHisPlaneOnly) {
    Object& book = trigger("Book", {200, 40, 0});
    Object& away = trigger("Far", {300, 40, 100});  // out of the hero's plane
    Object& hidden = trigger("Hidden", {400, 40, 0});
    hidden.setLive(false);  // colliders of inactive objects meet nothing
    hero->attach<Runner>();
    // 90 frames at 380 units/s make 570 units, past all three triggers.
    frames(90);
    EXPECT_GT(hero->transform.position().x, 500);
    EXPECT_TRUE(hero->component<CharacterMover>()->onGround());
    EXPECT_EQ(logOf(book), (std::vector<std::string>{"enter Player", "exit Player"}));
    EXPECT_EQ(logOf(*hero), (std::vector<std::string>{"enter Book", "exit Book"}));
    EXPECT_TRUE(logOf(away).empty());
    EXPECT_TRUE(logOf(hidden).empty());
}

TEST_F(PhysicsComponents, BarrierTurnedTriggerAndPushedBackLetsTheHeroPass) {
    Object& barrier = e.CreateObject("GroundBump");
    barrier.transform.localPosition = {200, 50, 0};
    auto& box = barrier.attach<BoxCollider>();
    box.size = {40, 100, 40};
    hero->attach<Runner>();
    frames(60);
    const float blockedAt = hero->transform.position().x;
    // The box's centre less its half width, the mover's radius and its skin: 159. Unblocked he
    // would be at 380.
    EXPECT_NEAR(blockedAt, 200 - 20 - 20 - 1, 0.1f);
    EXPECT_EQ(hero->component<CharacterMover>()->velocity().x, 0);

    box.isTrigger = true;
    barrier.transform.localPosition.z = 100;
    // 30 frames add 190 units to the 159 he stood at, so he ends near 349 if nothing holds him.
    frames(30);
    EXPECT_GT(hero->transform.position().x, 300);
}

TEST_F(PhysicsComponents, PickupLeapsFromItsForceLandsAndReportsTheCollision) {
    Object& item = e.CreateObject("Item");
    item.transform.localPosition = {1000, 100, 0};
    item.attach<SphereCollider>().radius = 20;
    auto& rb = item.attach<Rigidbody>();
    item.attach<Recorder>();
    rb.push({15000, 10000, 0});  // mass 1: (300, 200) units/s after one step
    // 300 is 15000 × 0.02: the force acts for a single physics step of 0.02 s, not for a frame,
    // which would give 250. Three frames are 0.05 s, enough for that step.
    frames(3);
    EXPECT_GT(item.transform.position().y, 100);
    EXPECT_NEAR(rb.velocity().x, 300, 1);
    frames(120);
    EXPECT_NEAR(item.transform.position().y, 20, 2);  // resting on the ground
    EXPECT_GT(item.transform.position().x, 1100);
    ASSERT_FALSE(logOf(item).empty());
    // Only the first entry is checked, as a bounce may log further hits.
    EXPECT_EQ(logOf(item)[0], "hit Ground");
    EXPECT_GT(item.component<Recorder>()->normalY, 0.9f);  // toward the item
}

TEST_F(PhysicsComponents, HangingBaleFallsStraightOnceGravityAndConstraintsAreSet) {
    Object& bale = e.CreateObject("Hay");
    bale.transform.localPosition = {500, 300, 0};
    bale.attach<SphereCollider>().radius = 40;
    auto& rb = bale.attach<Rigidbody>();
    rb.useGravity = false;
    frames(30);
    EXPECT_EQ(bale.transform.position().y, 300);

    rb.constraints = 18;  // position x and rotation x frozen
    rb.useGravity = true;
    // Set after the constraints: the frozen x must swallow this speed, so the bale stays at
    // exactly 500 while it falls.
    rb.setVelocity({200, 0, 0});
    frames(60);
    EXPECT_EQ(bale.transform.position().x, 500);
    EXPECT_NEAR(bale.transform.position().y, 40, 2);
}

// The collider follows its object's rigid body as it comes and goes: it lands on the ground
// with the body, and stays put as a still collider once the body is gone.
TEST_F(PhysicsComponents, RigidBodyAddedLaterCarriesTheColliderAndItsRemovalStillsIt) {
    Object& stone = e.CreateObject("Stone");
    stone.transform.localPosition = {500, 100, 0};
    auto& collider = stone.attach<SphereCollider>();
    collider.radius = 20;
    frames(10);
    EXPECT_EQ(stone.transform.position().y, 100);

    auto& rb = stone.attach<Rigidbody>();
    frames(120);
    EXPECT_NEAR(stone.transform.position().y, 20, 2);  // on the ground, not through it
    // The collider was there before the body and must have moved over to it, not kept a body of
    // its own.
    EXPECT_EQ(Physics::current().world().body(collider.id()), rb.body());

    e.destroy(&rb);
    e.destroy(&rb);  // twice in one frame: removed once
    frames(10);
    EXPECT_NEAR(stone.transform.position().y, 20, 2);
    // One collider, neither lost nor doubled. The circle reaches down to y = 15, so the ground at
    // 0 is not counted.
    EXPECT_EQ(Physics::overlapCircle({500, 20, 0}, 5).size(), 1u);
}

// A still collider follows whatever its parents and its own fields do between steps: they are
// written directly, so nothing tells the collider; it must see for itself.
TEST_F(PhysicsComponents, StillColliderFollowsItsParentsAndItsFields) {
    Object& shelf = e.CreateObject("Shelf");
    shelf.transform.localPosition = {1000, 300, 0};
    Object& book = e.CreateObject("Book");
    book.transform.setParent(&shelf.transform, false);
    book.transform.localPosition = {100, 0, 0};
    book.attach<SphereCollider>().radius = 20;
    auto at = [&](Vec2 p) { return Physics::overlapCircle({p.x, p.y, 0}, 5).size() == 1; };
    frames(2);
    EXPECT_TRUE(at({1100, 300}));

    shelf.transform.localPosition.x = 1500;
    frames(2);
    EXPECT_FALSE(at({1100, 300}));
    EXPECT_TRUE(at({1600, 300}));

    shelf.transform.localScale = {2, 2, 1};  // centre 200 out, radius 40
    frames(2);
    // The probe has radius 5, so it meets the scaled radius (42 < 40 + 5) but would miss the
    // unscaled one (42 > 20 + 5).
    EXPECT_TRUE(at({1700 + 42, 300}));

    // The quarter turn swings the book's offset from (200, 0) to (0, 200), so it now sits above
    // the shelf at (1500, 500).
    shelf.transform.localRotation = Quat::fromAngles(0, 0, 90);
    frames(2);
    EXPECT_TRUE(at({1500, 500}));
    EXPECT_FALSE(at({1700, 300}));

    shelf.setLive(false);
    frames(1);
    EXPECT_FALSE(at({1500, 500}));
    // Moved while switched off: the collider must come back at the new place, not where it left.
    shelf.transform.localPosition.x = 2000;
    frames(1);
    shelf.setLive(true);
    frames(1);
    EXPECT_TRUE(at({2000, 500}));

    Object& cart = e.CreateObject("Cart");
    cart.transform.localPosition = {0, 1000, 0};
    // false keeps the shelf's local values, so the cart's height of 1000 is added and the book
    // rises from 500 to 1500.
    shelf.transform.setParent(&cart.transform, false);  // one parent more
    frames(1);
    EXPECT_TRUE(at({2000, 1500}));

    // 110 above the book's centre: out of reach for radius 40 plus the probe's 5, within reach
    // once the radius is 120.
    EXPECT_FALSE(at({2000, 1610}));
    book.component<SphereCollider>()->radius = 60;  // 120 at the shelf's scale
    frames(1);
    EXPECT_TRUE(at({2000, 1610}));
}

TEST_F(PhysicsComponents, QueriesSeeComponentsAddedThisFrame) {
    Object& book = trigger("Book", {100, 300, 0});
    Object& deep = trigger("Deep", {100, 300, 500});
    // Both books are 100 away in x and y, but Deep lies at z = 500 and must not be found: depth
    // counts here.
    std::vector<Collider*> found = Physics::overlapCircle({0, 300, 0}, 150);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->object(), &book);
    (void)deep;

    RayHit hit;
    // The ray runs at z = -100, outside the slab's ±20, and must still hit it: unlike the circle
    // above, a ray takes no account of depth.
    ASSERT_TRUE(Physics::castRay({-500, 500, -100}, {0, -1, 0}, hit, 1000));
    EXPECT_EQ(hit.collider->object().name, "Ground");
    EXPECT_NEAR(hit.distance, 500, 0.1f);
    EXPECT_FALSE(Physics::castRay({3000, 500, 0}, {0, -1, 0}, 1000));  // past the ground's end
}

}  // namespace
}  // namespace zb
