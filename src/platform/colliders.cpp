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

// Sizes take the scale without its sign: a mirrored object has a negative scale, and its box or
// radius must still come out positive.
Vec3 magnitudes(Vec3 s) {
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

// Compares bytes, not values: a NaN equals the same NaN, so it does not count as a change at each
// read, while 0.0 and -0.0 differ, which costs one needless update at most.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Compares by value, so a shape holding a NaN is not even equal to itself; syncToWorld uses that
// to tell whether a shape has settled.
bool sameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.type == b.type && a.center == b.center && a.size == b.size && a.radius == b.radius &&
           a.height == b.height && a.vertical == b.vertical && a.depth == b.depth;
}

}  // namespace

// Covers a collider freed without onDestroyed, as when the engine itself is torn down. After
// onDestroyed the service pointer is already reset and release returns at once.
Collider::~Collider() {
    release();
}

// The temporary shared_ptr is gone on return, so the result does not keep the service alive: use
// it at once and do not store it. Null before onCreate and once the service is gone.
Physics* Collider::physics() const {
    return physics_.lock().get();
}

Vec3 Collider::scale() const {
    return magnitudes(transform().worldScale());
}

// Inlined into the sync, its one caller: the walk is short and runs for every collider.
[[gnu::always_inline]] inline bool Collider::frameUnchanged(bool& active) {
    // False until the first read, so that the first call reports a change and works out the scale.
    bool same = framesRead_;
    bool on = true;
    LocalFrame* f = syncedFrames_.data();
    LocalFrame* const end = f + syncedFrames_.size();
    const Object* o = &object();
    // The walk does not stop at the first difference: later frames must be refreshed too, and `on`
    // needs the flag of every parent.
    for (; o && f != end; o = o->parent(), ++f) {
        on &= o->liveSelf();
        const Transform& t = o->transform;
        if (!sameBits(f->position, t.localPosition) || !sameBits(f->rotation, t.localRotation) ||
            !sameBits(f->scale, t.localScale)) {
            *f = {t.localPosition, t.localRotation, t.localScale};
            same = false;
        }
    }
    // An object left over means the chain grew, a frame left over that it shrank. The first call
    // comes here as well, its list being empty.
    if (o || f != end) {  // a parent came or went: read the whole chain again
        same = false;
        on = true;
        syncedFrames_.clear();
        for (o = &object(); o; o = o->parent()) {
            on &= o->liveSelf();
            const Transform& t = o->transform;
            syncedFrames_.push_back({t.localPosition, t.localRotation, t.localScale});
        }
    }
    active = on;
    framesRead_ = true;
    if (!same) syncedScale_ = transform().worldScale();
    return same;
}

Rigidbody* Collider::attachedBody() const {
    return object().component<Rigidbody>();
}

// The angle is worked out again only when the bits of the world rotation differ from those it was
// kept for. A turn of 90 degrees gives about 1.571.
float Collider::angle() const {
    const Quat q = transform().rotation();
    if (std::memcmp(&q, &angleOf_, sizeof q) != 0) {
        angleOf_ = q;
        angle_ = q.angles().z * kRadPerDeg;
    }
    return angle_;
}

Rigidbody* Collider::rigidbody() const {
    // A destroyed body stays in the list until the frame ends; the lookup then skips it.
    const unsigned version = object().componentsVersion();
    // The version tells of components that came or went; the life check catches a body destroyed
    // since, whose removal has not yet raised the version.
    if (version != rigidbodyVersion_ || (rigidbody_ && !rigidbody_->life()->alive)) {
        rigidbody_ = object().component<Rigidbody>();
        rigidbodyVersion_ = version;
    }
    return rigidbody_;
}

// Only registers with the service. The world's collider is made by the first syncToWorld, when the
// fields have their values.
void Collider::onCreate() {
    Physics& p = Physics::of(engine());
    physics_ = p.weak_from_this();
    p.add(*this);
}

// Passes the change on at once instead of at the next sync. With no collider in the world yet
// there is nothing to do: syncToWorld applies the state when it makes one.
void Collider::onEnabled() {
    if (Physics* p = physics(); p && p->world().exists(id_)) {
        p->world().setEnabled(id_, true);
        appliedEnabled_ = true;
    }
}

void Collider::onDisabled() {
    if (Physics* p = physics(); p && p->world().exists(id_)) {
        p->world().setEnabled(id_, false);
        appliedEnabled_ = false;
    }
}

// release reaches the world through physics_, so the pointer is reset last.
void Collider::onDestroyed() {
    release();
    if (Physics* p = physics()) p->remove(*this);
    physics_.reset();
}

// Clearing the ids makes the next syncToWorld build the collider afresh, on whichever body is then
// right.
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
    // Without a rigid body the target is the collider's own body, still invalid before the first
    // sync. When a rigid body is added or removed, the target no longer equals attachedTo_, and
    // the collider is rebuilt.
    const BodyId target = rb ? rb->body() : ownBody_;
    if (id_.valid() && (!w.exists(id_) || !target.valid() || attachedTo_ != target)) {
        release();  // the rigid body came or went
    }
    // Most colliders never move: their frame as last read spares the walks up the parents.
    bool isLive;
    // This and shapeFieldsKept refresh the copies they compare with, so both run on every sync.
    // Joined in one short-circuit condition, the second could be skipped and its copy go stale.
    const bool sameFrame = frameUnchanged(isLive);
    const bool on = enabled && life()->alive && isLive;
    const bool sameFields = shapeFieldsKept();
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
        cd.shape = shapeAt(syncedScale_);
        cd.isTrigger = isTrigger;
        cd.user = static_cast<Collider*>(this);
        id_ = w.addCollider(b, cd);
        attachedTo_ = b;
        // Records what the new collider was given, so the comparisons below send nothing twice. It
        // starts as enabled; a component that is off is switched off further down in this same
        // call.
        applied_ = cd.shape;
        appliedTrigger_ = isTrigger;
        appliedEnabled_ = true;
    }
    // The shape is made from the world scale and the fields: both as last time, it is the
    // shape last made, which the world holds (unless it never compares equal, as with NaN).
    if (!sameFrame || !sameFields || !shapeSettled_) {
        if (ColliderShape s = shapeAt(syncedScale_); !sameShape(s, applied_)) {
            w.setShape(id_, s);
            applied_ = s;
        }
        // False for a shape with a NaN, which is then made and sent again at each sync until its
        // fields are sound.
        shapeSettled_ = sameShape(applied_, applied_);
    }
    if (isTrigger != appliedTrigger_) {
        w.setTrigger(id_, isTrigger);
        appliedTrigger_ = isTrigger;
    }
    if (on != appliedEnabled_) {
        w.setEnabled(id_, on);
        appliedEnabled_ = on;
    }
    // Only this component poses its own body: the pose it gave last, asked again, changes
    // nothing.
    if (ownBody_.valid() && (!sameFrame || posedBody_ != ownBody_)) {
        // A newly made own body is posed even if the frame held, since posedBody_ still names the
        // former one.
        w.setPose(ownBody_, transform().position(), angle());
        posedBody_ = ownBody_;
    }
}

// The list must name every field that shapeAt reads: a change to one left out would not reach the
// world until something else changed.
bool BoxCollider::shapeFieldsKept() {
    return keepBits(keptFields_, {center, size});
}

bool SphereCollider::shapeFieldsKept() {
    return keepBits(keptFields_, {center, radius, depth});
}

bool CapsuleCollider::shapeFieldsKept() {
    return keepBits(keptFields_, {center, radius, height, direction, depth});
}

// The extents take the scale's magnitude, the center its sign too, so mirroring moves an offset to
// the other side. A size of 100 x 100 x 40 at scale (-2, 1, 1) gives 200 x 100 with depth 40.
ColliderShape BoxCollider::shapeAt(Vec3 worldScale) const {
    const Vec3 k = magnitudes(worldScale);
    return ColliderShape::box({size.x * k.x, size.y * k.y}, center.scaled(worldScale),
                              size.z * k.z);
}

// A circle cannot stretch, so the larger of the x and y scales sets its radius: 50 at scale (2, 3,
// 1) becomes 150.
ColliderShape SphereCollider::shapeAt(Vec3 worldScale) const {
    const Vec3 k = magnitudes(worldScale);
    return ColliderShape::circle(radius * std::max(k.x, k.y), center.scaled(worldScale),
                                 depth * k.z);
}

// The height follows the scale along the capsule's axis, the radius the one across it. Radius 25
// and height 100 at scale (2, 3, 1) give 50 and 300 upright, but 75 and 200 along x.
ColliderShape CapsuleCollider::shapeAt(Vec3 worldScale) const {
    const Vec3 k = magnitudes(worldScale);
    const bool vertical = direction != 0;
    return ColliderShape::capsule(radius * (vertical ? k.x : k.y), height * (vertical ? k.y : k.x),
                                  center.scaled(worldScale), depth * k.z, vertical);
}

// The center and the trigger flag are members of the base, so each of the three types lists them
// again beside its own fields.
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
