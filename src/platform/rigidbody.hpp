// The Rigidbody component: a dynamic (or kinematic) body for the colliders on its object.
#pragma once

#include <memory>

#include "platform/object.hpp"
#include "platform/physics_world.hpp"

namespace zb {

class Physics;

class Rigidbody : public Component {
  public:
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = BodyLocks::None;  // BodyLocks bits (18 = x frozen)

    void onCreate() override;
    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;
    ~Rigidbody() override;

    // Forces are in game units (mass × units / s²); applied at the next physics step.
    void push(Vec3 force, PushKind mode = PushKind::Force);
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    float angularVelocity() const;  // degrees per second about z

    // The world's body, created on demand; the physics service and colliders use it.
    BodyId body();
    void syncToWorld(Physics& physics);
    void writeBack(Physics& physics);
    void release();

  private:
    Physics* physics() const;
    // The object's world rotation as Euler angles, kept for the rotation it was worked out from.
    Vec3 angles() const;
    mutable Quat eulerOf_{0, 0, 0, 0};  // never a rotation: the first call works it out
    mutable Vec3 euler_;

    std::weak_ptr<Physics> physics_;
    BodyId body_;
    float appliedMass_ = -1, appliedDrag_ = -1, appliedAngularDrag_ = -1;
    bool appliedGravity_ = true, appliedKinematic_ = false, appliedEnabled_ = true;
    int appliedConstraints_ = 0;
};

}  // namespace zb
