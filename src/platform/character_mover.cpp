// The CharacterMover component: its mover body in the world, moved by move() and kept in line
// with its fields and its object's transform.
#include "platform/character_mover.hpp"

#include <cmath>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/physics_service.hpp"
#include "platform/registry.hpp"

namespace zb {

namespace {

// Compares exactly, since any change has to reach the world. A field added to MoverSettings must
// be added here too, or a change to it alone would not be passed on by syncToWorld().
bool sameSettings(const MoverSettings& a, const MoverSettings& b) {
    return a.radius == b.radius && a.height == b.height && a.center == b.center &&
           a.stepOffset == b.stepOffset && a.skinWidth == b.skinWidth &&
           a.slopeLimit == b.slopeLimit && a.minMoveDistance == b.minMoveDistance &&
           a.depth == b.depth;
}

}  // namespace

CharacterMover::~CharacterMover() {
    // The world was given this component's address when the body was made, so the body must not
    // outlive it.
    release();
}

// Sizes follow the magnitude of the scale, so a mirrored object keeps positive ones: scale (-2, 1,
// 1) turns radius 20 into 40 and leaves height 77.7. The centre is not mirrored either. Step
// offset, skin width, slope limit and minimum move distance stay unscaled.
MoverSettings CharacterMover::settingsAt(Vec3 worldScale) const {
    const Vec3 k{std::abs(worldScale.x), std::abs(worldScale.y), std::abs(worldScale.z)};
    MoverSettings s;
    s.radius = radius * k.x;
    s.height = height * k.y;
    s.center = center.scaled(k);
    s.stepOffset = stepOffset;
    s.skinWidth = skinWidth;
    s.slopeLimit = slopeLimit;
    s.minMoveDistance = minMoveDistance;
    s.depth = depth * k.z;
    return s;
}

ColliderShape CharacterMover::shapeAt(Vec3 worldScale) const {
    // Goes through the same scaling as the mover body, so that the two shapes agree.
    const MoverSettings s = settingsAt(worldScale);
    return ColliderShape::capsule(s.radius, s.height, s.center, s.depth);
}

// Inlined into the sync, which every mover runs before each move and each step.
[[gnu::always_inline]] inline void CharacterMover::ensureBody(Physics& physics) {
    PhysicsWorld& w = physics.world();
    // Covers both the first use and a body that is gone from the world; either way a new one is
    // made from the current fields and position.
    if (w.exists(mover_)) return;
    appliedSettings_ = settings();
    mover_ =
        w.createMover(appliedSettings_, transform().position(), 0, static_cast<Collider*>(this));
    id_ = w.moverCollider(mover_);
    // Notes a new body as enabled, so that the check in syncToWorld() switches it off when the
    // component is not running.
    appliedEnabled_ = true;
}

// Brings the body in line with the component before each move and step. Settings and the enabled
// state are compared with what was last applied and sent only when they differ.
void CharacterMover::syncToWorld(Physics& physics) {
    ensureBody(physics);
    PhysicsWorld& w = physics.world();
    if (MoverSettings s = settings(); !sameSettings(s, appliedSettings_)) {
        w.setMoverSettings(mover_, s);
        appliedSettings_ = s;
    }
    if (const bool on = isRunning(); on != appliedEnabled_) {
        w.setEnabled(id_, on);
        appliedEnabled_ = on;
    }
    // The pose is sent every time, so a position set directly on the transform becomes the start
    // of the next move. The angle is always 0, which keeps the capsule upright whatever the
    // object's turn.
    w.setPose(mover_, transform().position(), 0);
}

void CharacterMover::release() {
    if (Physics* p = physics()) p->world().destroyBody(mover_);
    // The ids are cleared even without a physics service, so that nothing refers to the old body
    // and the next sync makes another.
    mover_ = {};
    id_ = {};
}

unsigned CharacterMover::move(Vec3 motion) {
    Physics* p = physics();
    if (!p) {
        log::error("CharacterMover.Move on '{}' before it woke", object().name);
        return 0;
    }
    // Must come before the move, or the body would start from an old position or with old
    // settings. It also comes before the running check, so a stopped mover still has its body
    // placed and disabled.
    syncToWorld(*p);
    if (!isRunning()) return 0;
    PhysicsWorld& w = p->world();
    const unsigned flags = w.move(mover_, {motion.x, motion.y}, engine().time.delta);
    const Vec3 at = w.position(mover_);
    // The world moves only in x and y, so the object keeps its own z and with it its drawing
    // depth.
    transform().setPosition({at.x, at.y, transform().position().z});
    return flags;
}

bool CharacterMover::onGround() const {
    Physics* p = physics();
    return p && p->world().onGround(mover_);
}

Vec3 CharacterMover::velocity() const {
    Physics* p = physics();
    if (!p) return {};
    const Vec2 v = p->world().velocity(mover_);
    return {v.x, v.y, 0};
}

unsigned CharacterMover::touchedSides() const {
    Physics* p = physics();
    return p ? p->world().touchedSides(mover_) : 0;
}

std::vector<MoverBump> CharacterMover::hits() const {
    std::vector<MoverBump> out;
    Physics* p = physics();
    if (!p) return out;
    // Rebuilds the list on each call from the world's record of the last move. Colliders are
    // looked up by id now, not when they were hit, and the points take the object's present z
    // because the hits have only x and y.
    for (const MoverHit& h : p->world().lastHits(mover_)) {
        MoverBump c;
        c.collider = p->colliderOf(h.collider);
        c.point = {h.point.x, h.point.y, transform().position().z};
        c.normal = {h.normal.x, h.normal.y, 0};
        c.moveDirection = {h.moveDirection.x, h.moveDirection.y, 0};
        c.moveLength = h.moveLength;
        out.push_back(c);
    }
    return out;
}

// The names in quotes are what the fields are registered under, so renaming a member need not
// change them. The centre is declared in Collider, hence the different class in its member
// pointer.
ZB_COMPONENT(CharacterMover, f.field<Vec3>("center", &Collider::center)
                                 .field("radius", &CharacterMover::radius)
                                 .field("height", &CharacterMover::height)
                                 .field("stepOffset", &CharacterMover::stepOffset)
                                 .field("skinWidth", &CharacterMover::skinWidth)
                                 .field("slopeLimit", &CharacterMover::slopeLimit)
                                 .field("minMoveDistance", &CharacterMover::minMoveDistance)
                                 .field("depth", &CharacterMover::depth))

}  // namespace zb
