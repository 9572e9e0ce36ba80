// The Rigidbody component: its body in the world, fields pushed before each step and the
// simulated pose written back after it.
#include "platform/rigidbody.hpp"

#include <cmath>
#include <cstring>

#include "platform/engine.hpp"
#include "platform/physics_service.hpp"
#include "platform/registry.hpp"

namespace zb {

// After onDestroyed() has reset physics_, this finds no world and only clears an id that is
// already empty.
Rigidbody::~Rigidbody() {
    release();
}

// The temporary shared_ptr ends with this statement, so the raw pointer holds only while something
// else owns the Physics. Callers use it at once and don't store it.
Physics* Rigidbody::physics() const {
    return physics_.lock().get();
}

// Converts the quaternion only when its bytes differ from those of the last one converted, so a
// body at rest skips the work on each step.
Vec3 Rigidbody::angles() const {
    const Quat q = transform().rotation();
    if (std::memcmp(&q, &eulerOf_, sizeof q) != 0) {
        eulerOf_ = q;
        euler_ = q.angles();
    }
    return euler_;
}

void Rigidbody::onCreate() {
    Physics& p = Physics::of(engine());
    physics_ = p.weak_from_this();
    p.add(*this);
    body();
}

void Rigidbody::onEnabled() {
    if (Physics* p = physics(); p && p->world().exists(body_)) {
        p->world().setEnabled(body_, true);
        appliedEnabled_ = true;
    }
}

void Rigidbody::onDisabled() {
    if (Physics* p = physics(); p && p->world().exists(body_)) {
        p->world().setEnabled(body_, false);
        appliedEnabled_ = false;
    }
}

// physics_ is reset last because both release() and remove() reach the service through it.
void Rigidbody::onDestroyed() {
    release();
    if (Physics* p = physics()) p->remove(*this);
    physics_.reset();
}

void Rigidbody::release() {
    if (Physics* p = physics()) p->world().destroyBody(body_);
    body_ = {};
}

// Returns an empty id without a physics service. Otherwise it makes the body if the world has none
// under body_, and fills the applied copies so that the next syncToWorld() sends only later
// changes.
BodyId Rigidbody::body() {
    Physics* p = physics();
    if (!p) return {};
    PhysicsWorld& w = p->world();
    if (!w.exists(body_)) {
        BodyDesc bd;
        bd.kind = isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
        bd.position = transform().position();
        bd.angle = transform().angles().z * kRadPerDeg;
        bd.mass = mass;
        bd.useGravity = useGravity;
        bd.constraints = static_cast<unsigned>(constraints);
        bd.drag = drag;
        bd.angularDrag = angularDrag;
        body_ = w.createBody(bd);
        appliedMass_ = mass;
        appliedDrag_ = drag;
        appliedAngularDrag_ = angularDrag;
        appliedGravity_ = useGravity;
        appliedKinematic_ = isKinematic;
        appliedConstraints_ = constraints;
        // Recorded as enabled even if the component isn't running; syncToWorld() then sees the
        // difference and switches the body off.
        appliedEnabled_ = true;
    }
    return body_;
}

// Compares each public field with the copy last sent, since game code writes the fields directly
// and no setter reports a change.
void Rigidbody::syncToWorld(Physics& physics) {
    PhysicsWorld& w = physics.world();
    const BodyId b = body();
    if (mass != appliedMass_) w.setMass(b, appliedMass_ = mass);
    if (useGravity != appliedGravity_) w.setUseGravity(b, appliedGravity_ = useGravity);
    if (isKinematic != appliedKinematic_) {
        appliedKinematic_ = isKinematic;
        w.setKind(b, isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic);
    }
    if (constraints != appliedConstraints_) {
        appliedConstraints_ = constraints;
        w.setConstraints(b, static_cast<unsigned>(constraints));
    }
    if (drag != appliedDrag_ || angularDrag != appliedAngularDrag_) {
        appliedDrag_ = drag;
        appliedAngularDrag_ = angularDrag;
        w.setDrag(b, drag, angularDrag);
    }
    if (const bool on = isRunning(); on != appliedEnabled_) {
        w.setEnabled(b, on);
        appliedEnabled_ = on;
    }
    // Game code may move the object (a teleport) or change its depth; a transform that only
    // differs from the simulation by rounding is left alone.
    const Vec3 t = transform().position();
    const Vec3 s = w.position(b);
    const float angle = angles().z * kRadPerDeg;
    // The angle difference is folded into half a turn either way, so 359.99 and -0.01 degrees
    // count as equal. An x offset of 0.0005 is ignored, one of 0.01 is a teleport.
    const bool teleported = std::abs(t.x - s.x) > 1e-3f || std::abs(t.y - s.y) > 1e-3f ||
                            std::abs(std::remainder(angle - w.angle(b), 2 * kPi)) > 1e-4f;
    // When only the depth differs, the simulation's own x, y and angle are passed back, so the
    // transform's rounding doesn't leak into the body.
    if (teleported)
        w.setPose(b, t, angle);
    else if (t.z != s.z)
        w.setPose(b, {s.x, s.y, t.z}, w.angle(b));
}

// Only a running dynamic body moves its object; a kinematic one follows the transform through
// syncToWorld(). The object's own z is kept.
void Rigidbody::writeBack(Physics& physics) {
    PhysicsWorld& w = physics.world();
    if (!w.exists(body_) || w.kind(body_) != BodyKind::Dynamic || !isRunning()) return;
    const Vec3 p = w.position(body_);
    const Vec3 t = transform().position();
    transform().setPosition({p.x, p.y, t.z});
    if (!(constraints & BodyLocks::SpinZ)) {
        const Vec3 e = angles();
        const float z = w.angle(body_) * kDegPerRad;
        // Turns of up to 0.001 degrees are not written. That is about 0.000017 radians, below the
        // 0.0001 that syncToWorld() takes for a teleport, so the skipped remainder doesn't set the
        // pose again.
        if (std::abs(std::remainder(z - e.z, 360.0f)) > 1e-3f)
            transform().setAngles({e.x, e.y, z});
    }
}

// The force's z is dropped, as the simulation is planar.
void Rigidbody::push(Vec3 force, PushKind mode) {
    Physics* p = physics();
    if (!p) return;
    syncToWorld(*p);  // a body made dynamic this frame takes the force
    p->world().addForce(body(), {force.x, force.y}, mode);
}

Vec3 Rigidbody::velocity() const {
    Physics* p = physics();
    if (!p) return {};
    const Vec2 v = p->world().velocity(body_);
    return {v.x, v.y, 0};
}

// Goes through body(), so it can create the body, whereas the velocity getters only query the id
// already held.
void Rigidbody::setVelocity(Vec3 v) {
    if (Physics* p = physics()) p->world().setVelocity(body(), {v.x, v.y});
}

float Rigidbody::angularVelocity() const {
    Physics* p = physics();
    return p ? p->world().angularVelocity(body_) * kDegPerRad : 0.0f;
}

ZB_COMPONENT(Rigidbody, f.field("mass", &Rigidbody::mass)
                            .field("drag", &Rigidbody::drag)
                            .field("angularDrag", &Rigidbody::angularDrag)
                            .field("useGravity", &Rigidbody::useGravity)
                            .field("isKinematic", &Rigidbody::isKinematic)
                            .field("constraints", &Rigidbody::constraints))

}  // namespace zb
