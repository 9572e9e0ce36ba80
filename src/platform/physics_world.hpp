// The physics world: bodies and colliders with a depth range along z, trigger and collision
// events, sphere and ray queries, and the character mover's collide-and-slide.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math.hpp"

namespace zb {

// Handles stay cheap to copy; once their target is destroyed they read as absent.
struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 = no body
    bool valid() const { return generation != 0; }
    bool operator==(const BodyId&) const = default;
};

struct ColliderId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 = no collider
    bool valid() const { return generation != 0; }
    bool operator==(const ColliderId&) const = default;
};

// Mover is the character mover: moved only by move(), solid to other movers' moves, never
// pushed. Kinematic bodies follow their pose; dynamic bodies are simulated.
enum class BodyKind : std::uint8_t { Static, Kinematic, Dynamic, Mover };

// How a push is meant: a force or an acceleration over the step, or a change of momentum
// or of speed at once.
enum class PushKind : std::uint8_t { Force, Acceleration, Impulse, SpeedChange };

// The axes a body may not move along or turn about. The values are the masks scene data
// carries (a falling bale gets 18).
namespace BodyLocks {
enum : unsigned {
    None = 0,
    SlideX = 2,
    SlideY = 4,
    SlideZ = 8,
    SpinX = 16,
    SpinY = 32,
    SpinZ = 64,
    Slide = 14,
    Spin = 112,
    All = 126,
};
}

enum class ShapeType : std::uint8_t { Box, Circle, Capsule };

// All lengths in game units, relative to the body's origin (before its rotation).
struct ColliderShape {
    ShapeType type = ShapeType::Box;
    Vec3 center;           // z shifts the depth range
    Vec2 size{100, 100};   // box
    float radius = 50;     // circle, capsule
    float height = 100;    // capsule, end caps included
    bool vertical = true;  // capsule along y (else along x)
    float depth = 40;      // extent along z; two colliders meet only where these ranges overlap

    static ColliderShape box(Vec2 size, Vec3 center = {}, float depth = 40) {
        ColliderShape s;
        s.type = ShapeType::Box;
        s.size = size;
        s.center = center;
        s.depth = depth;
        return s;
    }
    static ColliderShape circle(float radius, Vec3 center = {}, float depth = 40) {
        ColliderShape s;
        s.type = ShapeType::Circle;
        s.radius = radius;
        s.center = center;
        s.depth = depth;
        return s;
    }
    static ColliderShape capsule(float radius, float height, Vec3 center = {}, float depth = 40,
                                 bool vertical = true) {
        ColliderShape s;
        s.type = ShapeType::Capsule;
        s.radius = radius;
        s.height = height;
        s.center = center;
        s.depth = depth;
        s.vertical = vertical;
        return s;
    }
};

struct ColliderDesc {
    ColliderShape shape;
    bool isTrigger = false;
    std::uint64_t owner = 0;  // the caller's id for the collider (its object)
    void* user = nullptr;     // the caller's pointer (its component); never owned
    float friction = 0.6f;
    float bounciness = 0;
};

struct BodyDesc {
    BodyKind kind = BodyKind::Static;
    Vec3 position;
    float angle = 0;  // radians about z
    float mass = 1;
    bool useGravity = true;
    unsigned constraints = BodyLocks::None;
    float drag = 0;
    float angularDrag = 0.05f;
};

// The mover's capsule and its tuning, in game units.
struct MoverSettings {
    float radius = 20;
    float height = 77.7f;   // below 2 × radius the capsule is a circle
    Vec3 center{0, 0, 0};   // capsule centre relative to the position; height changes keep it
    float stepOffset = 25;  // the highest step climbed while grounded
    float skinWidth = 1;    // gap kept to solid colliders
    float slopeLimit = 45;  // degrees; steeper contacts count as sides, not ground
    float minMoveDistance = 0.001f;  // shorter moves are dropped, so a blocked mover stays exact
    float depth = 40;
};

namespace CollisionFlags {
enum : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };
}

// One solid collider the mover touched during a move.
struct MoverHit {
    ColliderId collider;
    Vec2 point;
    Vec2 normal;  // away from the collider, toward the mover
    Vec2 moveDirection;
    float moveLength = 0;
};

struct TriggerEvent {
    ColliderId trigger;  // the trigger collider (the lower id when both are triggers)
    ColliderId other;
    bool enter = true;  // false: exit
};

struct CollisionEvent {
    ColliderId a, b;
    Vec2 point;
    Vec2 normal;            // from a toward b
    Vec2 relativeVelocity;  // b's velocity minus a's
    bool enter = true;
};

struct WorldRayHit {
    ColliderId collider;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
};

struct RayOptions {
    bool useDepth = true;  // false: meet colliders at any z
    bool hitTriggers = true;
};

class PhysicsWorld {
  public:
    struct Settings {
        float unitsPerMetre = 100;  // Box2D works in metres; callers never see them
        Vec2 gravity{0, -981};      // game units per second squared
        int velocityIterations = 8;
        int positionIterations = 3;
        bool moversBlockMovers = true;  // movers stop at each other, but never push
        // Moves find the solids near them in the world's own grid of them; off, they walk the
        // broad phase instead (slower, with the same answers).
        bool solidGrid = true;
    };

    PhysicsWorld();
    explicit PhysicsWorld(const Settings& settings);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Bodies and colliders. Destroying a body destroys its colliders; their overlaps end
    // without exit events.
    BodyId createBody(const BodyDesc& desc);
    void destroyBody(BodyId body);
    bool exists(BodyId body) const;
    ColliderId addCollider(BodyId body, const ColliderDesc& desc);
    void removeCollider(ColliderId collider);
    bool exists(ColliderId collider) const;

    BodyKind kind(BodyId body) const;
    void setKind(BodyId body, BodyKind kind);  // not to or from Mover
    // A disabled body or collider meets nothing; its overlaps end without exit events.
    void setEnabled(BodyId body, bool enabled);
    void setEnabled(ColliderId collider, bool enabled);
    void setShape(ColliderId collider, const ColliderShape& shape);
    void setTrigger(ColliderId collider, bool isTrigger);
    bool isTrigger(ColliderId collider) const;
    std::uint64_t owner(ColliderId collider) const;
    void* user(ColliderId collider) const;
    BodyId body(ColliderId collider) const;
    const std::vector<ColliderId>& colliders(BodyId body) const;

    // Poses: the engine pushes each transform before a step (cheap when unchanged) and reads
    // dynamic bodies back after it.
    void setPose(BodyId body, Vec3 position, float angle);
    Vec3 position(BodyId body) const;
    float angle(BodyId body) const;

    // Rigid bodies (dynamic; kinematic ones ignore forces).
    void setMass(BodyId body, float mass);
    void setUseGravity(BodyId body, bool useGravity);
    void setConstraints(BodyId body, unsigned constraints);
    unsigned constraints(BodyId body) const;
    void setDrag(BodyId body, float drag, float angularDrag);
    void addForce(BodyId body, Vec2 force, PushKind mode = PushKind::Force);
    Vec2 velocity(BodyId body) const;  // movers: the last move's displacement / dt
    void setVelocity(BodyId body, Vec2 velocity);
    float angularVelocity(BodyId body) const;  // radians per second
    void setAngularVelocity(BodyId body, float radiansPerSecond);

    // Character movers: one capsule collider, created with the body.
    BodyId createMover(const MoverSettings& settings, Vec3 position, std::uint64_t owner = 0,
                       void* user = nullptr);
    ColliderId moverCollider(BodyId mover) const;
    const MoverSettings& moverSettings(BodyId mover) const;
    void setMoverSettings(BodyId mover, const MoverSettings& settings);
    // Moves by a displacement with collide-and-slide; returns the CollisionFlags.
    unsigned move(BodyId mover, Vec2 displacement, float dt);
    bool onGround(BodyId mover) const;
    unsigned touchedSides(BodyId mover) const;
    const std::vector<MoverHit>& lastHits(BodyId mover) const;

    // One fixed step: dynamics, then the trigger overlaps of the new poses.
    void step(float dt);
    const std::vector<TriggerEvent>& triggerEvents() const;      // of the last step
    const std::vector<CollisionEvent>& collisionEvents() const;  // of the last step

    // Queries. Disabled colliders are never found.
    // useDepth = false finds colliders at any z (a tap on the screen sees every plane).
    std::vector<ColliderId> overlapCircle(Vec3 centre, float radius, bool includeTriggers = true,
                                          bool useDepth = true) const;
    // Colliders the ray starts inside are not hit. direction need not be normalised.
    std::optional<WorldRayHit> castRay(Vec3 origin, Vec2 direction, float maxDistance,
                                      RayOptions options = {}) const;

    const Settings& settings() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace zb
