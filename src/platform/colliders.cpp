// Collider components: each keeps one collider of the world in line with its fields.
#include "platform/colliders.hpp"

#include <cmath>
#include <cstring>

#include "platform/engine.hpp"
#include "platform/physics_service.hpp"
#include "platform/registry.hpp"
#include "platform/rigidbody.hpp"

namespace zb {

namespace {

bool sameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.type == b.type && a.center == b.center && a.size == b.size && a.radius == b.radius &&
           a.height == b.height && a.vertical == b.vertical && a.depth == b.depth;
}

}  // namespace

Collider::~Collider() {
    release();
}

Physics* Collider::physics() const {
    return physics_.lock().get();
}

Vec3 Collider::scale() const {
    Vec3 s = transform().lossyScale();
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().GetComponent<Rigidbody>();
}

float Collider::angle() const {
    const Quat q = transform().rotation();
    if (std::memcmp(&q, &angleOf_, sizeof q) != 0) {
        angleOf_ = q;
        angle_ = q.eulerAngles().z * kDeg2Rad;
    }
    return angle_;
}

Rigidbody* Collider::rigidbody() const {
    // A destroyed body stays in the list until the frame ends; the lookup then skips it.
    const unsigned version = gameObject().componentsVersion();
    if (version != rigidbodyVersion_ || (rigidbody_ && !rigidbody_->life()->alive)) {
        rigidbody_ = gameObject().GetComponent<Rigidbody>();
        rigidbodyVersion_ = version;
    }
    return rigidbody_;
}

void Collider::Awake() {
    Physics& p = Physics::of(engine());
    physics_ = p.weak_from_this();
    p.add(*this);
}

void Collider::OnEnable() {
    if (Physics* p = physics(); p && p->world().exists(id_)) {
        p->world().setEnabled(id_, true);
        appliedEnabled_ = true;
    }
}

void Collider::OnDisable() {
    if (Physics* p = physics(); p && p->world().exists(id_)) {
        p->world().setEnabled(id_, false);
        appliedEnabled_ = false;
    }
}

void Collider::OnDestroy() {
    release();
    if (Physics* p = physics()) p->remove(*this);
    physics_.reset();
}

void Collider::release() {
    Physics* p = physics();
    if (!p) return;
    PhysicsWorld& w = p->world();
    w.removeCollider(id_);
    w.destroyBody(ownBody_);
    id_ = {};
    ownBody_ = {};
    attachedTo_ = {};
}

void Collider::syncToWorld(Physics& physics) {
    PhysicsWorld& w = physics.world();
    Rigidbody* rb = rigidbody();
    const BodyId target = rb ? rb->body() : ownBody_;
    if (id_.valid() && (!w.exists(id_) || !target.valid() || attachedTo_ != target)) {
        release();  // the rigid body came or went
    }
    if (!id_.valid()) {
        BodyId b = target;
        if (!rb) {
            BodyDesc bd;
            bd.position = transform().position();
            bd.angle = angle();
            ownBody_ = w.createBody(bd);
            b = ownBody_;
        }
        ColliderDesc cd;
        cd.shape = worldShape();
        cd.isTrigger = isTrigger;
        cd.user = static_cast<Collider*>(this);
        id_ = w.addCollider(b, cd);
        attachedTo_ = b;
        applied_ = cd.shape;
        appliedTrigger_ = isTrigger;
        appliedEnabled_ = true;
    }
    if (ColliderShape s = worldShape(); !sameShape(s, applied_)) {
        w.setShape(id_, s);
        applied_ = s;
    }
    if (isTrigger != appliedTrigger_) {
        w.setTrigger(id_, isTrigger);
        appliedTrigger_ = isTrigger;
    }
    if (const bool on = isActiveAndEnabled(); on != appliedEnabled_) {
        w.setEnabled(id_, on);
        appliedEnabled_ = on;
    }
    if (ownBody_.valid()) w.setPose(ownBody_, transform().position(), angle());
}

ColliderShape BoxCollider::worldShape() const {
    const Vec3 k = scale();
    return ColliderShape::box({size.x * k.x, size.y * k.y}, center.scaled(transform().lossyScale()),
                              size.z * k.z);
}

ColliderShape SphereCollider::worldShape() const {
    const Vec3 k = scale();
    return ColliderShape::circle(radius * std::max(k.x, k.y),
                                 center.scaled(transform().lossyScale()), depth * k.z);
}

ColliderShape CapsuleCollider::worldShape() const {
    const Vec3 k = scale();
    const bool vertical = direction != 0;
    return ColliderShape::capsule(radius * (vertical ? k.x : k.y), height * (vertical ? k.y : k.x),
                                  center.scaled(transform().lossyScale()), depth * k.z, vertical);
}

ZB_COMPONENT(BoxCollider, f.field<Vec3>("center", &Collider::center)
                              .field<bool>("isTrigger", &Collider::isTrigger)
                              .field("size", &BoxCollider::size))
ZB_COMPONENT(SphereCollider, f.field<Vec3>("center", &Collider::center)
                                 .field<bool>("isTrigger", &Collider::isTrigger)
                                 .field("radius", &SphereCollider::radius)
                                 .field("depth", &SphereCollider::depth))
ZB_COMPONENT(CapsuleCollider, f.field<Vec3>("center", &Collider::center)
                                  .field<bool>("isTrigger", &Collider::isTrigger)
                                  .field("radius", &CapsuleCollider::radius)
                                  .field("height", &CapsuleCollider::height)
                                  .field("direction", &CapsuleCollider::direction)
                                  .field("depth", &CapsuleCollider::depth))

}  // namespace zb
