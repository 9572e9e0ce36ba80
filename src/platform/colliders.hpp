// Collider components (box, sphere, capsule) over the physics world, and what a collision
// callback receives.
#pragma once

#include <cstring>
#include <vector>

#include "platform/object.hpp"
#include "platform/physics_world.hpp"

namespace zb {

class Physics;
class Rigidbody;

// The base of every collider, the character mover included. Sizes are in game units before
// the object's scale; `depth` style extents run along z.
class Collider : public Component {
  public:
    Vec3 center;
    bool isTrigger = false;

    void onCreate() override;
    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;
    ~Collider() override;

    // The world's collider while it exists (created at the next physics step or query).
    ColliderId id() const { return id_; }
    Rigidbody* attachedBody() const;

    // The shape as the world should hold it now, the object's scale applied.
    ColliderShape worldShape() const { return shapeAt(transform().worldScale()); }
    // Brings the world in line with this component's fields and pose; the physics service
    // calls it before each step.
    virtual void syncToWorld(Physics& physics);
    // Drops the world's collider (and the body it owns).
    virtual void release();

  protected:
    Physics* physics() const;
    Vec3 scale() const;
    // The world shape for the object's world scale `worldScale`.
    virtual ColliderShape shapeAt(Vec3 worldScale) const = 0;
    // Whether the fields shapeAt reads hold, to the bit, what the last call found; it keeps
    // them for the next.
    virtual bool shapeFieldsKept() = 0;
    template <class T>
    static bool keepBits(T& kept, const T& now) {
        if (std::memcmp(&kept, &now, sizeof now) == 0) return true;
        kept = now;
        return false;
    }
    // Reads the local position, rotation and scale of the transform and of each parent (and
    // whether all are active into `isLive`): whether all hold, to the bit, what
    // the last read found. Then the world scale, position and rotation worked out from them
    // still hold, whoever wrote the fields; the world scale is kept in syncedScale_.
    bool frameUnchanged(bool& isLive);

    std::weak_ptr<Physics> physics_;
    ColliderId id_;
    BodyId ownBody_;  // the static body of a collider without a rigid body
    BodyId attachedTo_;
    // The object's rigid body as last looked up, while its components stay the same.
    Rigidbody* rigidbody() const;
    mutable Rigidbody* rigidbody_ = nullptr;
    mutable unsigned rigidbodyVersion_ = ~0u;
    // The object's turn about z in radians; kept for the world rotation it was worked out from.
    float angle() const;
    mutable Quat angleOf_{0, 0, 0, 0};  // never a rotation: the first call works it out
    mutable float angle_ = 0;
    ColliderShape applied_;
    bool appliedTrigger_ = false;
    bool appliedEnabled_ = true;
    // A transform's local position, rotation and scale.
    struct LocalFrame {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    std::vector<LocalFrame> syncedFrames_;  // the object's first, then each parent's
    bool framesRead_ = false;
    Vec3 syncedScale_;
    BodyId posedBody_;  // the own body that took the pose of syncedFrames_
    bool shapeSettled_ = false;  // applied_ is the shape made at the last sync
};

class BoxCollider : public Collider {
  public:
    Vec3 size{100, 100, 40};  // z is the depth extent

  protected:
    ColliderShape shapeAt(Vec3 worldScale) const override;
    bool shapeFieldsKept() override;

  private:
    struct Fields {
        Vec3 center, size;
    } keptFields_{};
};

class SphereCollider : public Collider {
  public:
    float radius = 50;
    float depth = 40;

  protected:
    ColliderShape shapeAt(Vec3 worldScale) const override;
    bool shapeFieldsKept() override;

  private:
    struct Fields {
        Vec3 center;
        float radius, depth;
    } keptFields_{};
};

class CapsuleCollider : public Collider {
  public:
    float radius = 25;
    float height = 100;
    int direction = 1;  // 0 along x, 1 along y
    float depth = 40;

  protected:
    ColliderShape shapeAt(Vec3 worldScale) const override;
    bool shapeFieldsKept() override;

  private:
    struct Fields {
        Vec3 center;
        float radius, height;
        int direction;
        float depth;
    } keptFields_{};
};

// What onContactBegin receives: the other side of the contact.
struct Contact {
    Collider* collider = nullptr;  // valid during the callback only
    Object* object = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vec3 point;
    Vec3 normal;  // toward the receiving object
    Vec3 relativeVelocity;
};

}  // namespace zb
