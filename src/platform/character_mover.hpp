// The CharacterMover component: an upright capsule moved by displacements with
// collide-and-slide (hero, Cossacks, projectiles). The passes are drawn in physics_mover.cpp.
#pragma once

#include <vector>

#include "platform/colliders.hpp"

namespace zb {

// One solid collider met by the last move.
struct MoverBump {
    Collider* collider = nullptr;  // null once that collider is gone
    Vec3 point;
    Vec3 normal;
    Vec3 moveDirection;
    float moveLength = 0;
};

class CharacterMover : public Collider {
  public:
    float radius = 20;
    float height = 77.7f;  // changes keep `center`; the next move pushes out of the ground
    float stepOffset = 25;
    float skinWidth = 1;
    float slopeLimit = 45;
    float minMoveDistance = 0.001f;
    float depth = 40;

    ~CharacterMover() override;

    // Moves by `motion` (z ignored) and returns the CollisionFlags of what it met.
    unsigned move(Vec3 motion);
    bool onGround() const;
    Vec3 velocity() const;  // the last move's actual displacement / frame time
    unsigned touchedSides() const;
    std::vector<MoverBump> hits() const;

    void syncToWorld(Physics& physics) override;
    void release() override;

  protected:
    ColliderShape shapeAt(Vec3 worldScale) const override;
    bool shapeFieldsKept() override { return false; }  // the mover syncs its own way

  private:
    MoverSettings settings() const { return settingsAt(transform().worldScale()); }
    MoverSettings settingsAt(Vec3 worldScale) const;
    void ensureBody(Physics& physics);

    BodyId mover_;
    MoverSettings appliedSettings_;
};

}  // namespace zb
