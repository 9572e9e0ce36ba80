// The engine's physics service: one PhysicsWorld per engine, stepped in the fixed step, with
// trigger and collision callbacks dispatched to components, and the sphere-overlap and ray
// queries that components ask of the scene.
#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "platform/physics_world.hpp"

namespace zb {

class Engine;
class Collider;
class Rigidbody;

struct RayHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

class Physics : public std::enable_shared_from_this<Physics> {
  public:
    // Installs itself on the engine: a FixedStep hook runs step() after each onStep.
    static Physics& of(Engine& engine);
    static Physics& current();  // of the current engine

    Physics(Engine& engine, const PhysicsWorld::Settings& settings);
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    PhysicsWorld& world() { return world_; }
    Engine& engine() const { return engine_; }

    // Every collider (triggers included) within the sphere whose depth range meets it.
    static std::vector<Collider*> overlapCircle(Vec3 centre, float radius);
    // Colliders under a world point at any depth, nearest the camera (smallest z) first.
    static std::vector<Collider*> overlapPoint(Vec2 point);
    // Hits any collider at any depth: a 2D game's "is there ground below", which must also
    // work for a hero carried out of his plane. The ray skips what it starts inside.
    static bool castRay(Vec3 origin, Vec3 direction,
                        float maxDistance = std::numeric_limits<float>::infinity());
    static bool castRay(Vec3 origin, Vec3 direction, RayHit& hit, float maxDistance,
                        RayOptions options = {.useDepth = false, .hitTriggers = true});

    // One fixed step: fields and poses to the world, the world's step, dynamic poses back,
    // then onOverlapBegin/Exit and onContactBegin.
    void step(float dt);
    // Fields and poses to the world (before a step or a query).
    void sync();

    Collider* colliderOf(ColliderId id) const;

    // Component registration (onCreate / onDestroyed).
    void add(Collider& c);
    void remove(Collider& c);
    void add(Rigidbody& r);
    void remove(Rigidbody& r);

  private:
    void dispatchTriggers();
    void dispatchCollisions();

    Engine& engine_;
    PhysicsWorld world_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> rigidbodies_;
};

}  // namespace zb
