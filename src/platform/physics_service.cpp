// The engine's physics service: sync before the step, write back after it, dispatch events.
#include "platform/physics_service.hpp"

#include <algorithm>

#include "platform/colliders.hpp"
#include "platform/engine.hpp"
#include "platform/rigidbody.hpp"

namespace zb {

// Looks the service up first, so the FixedStep hook is added just once, when the service is
// created; later calls return the same instance.
Physics& Physics::of(Engine& engine) {
    if (Physics* p = engine.service<Physics>()) return *p;
    auto p = std::make_shared<Physics>(engine, PhysicsWorld::Settings{});
    engine.setService<Physics>(p);
    // The hook holds the service weakly: the engine may drop services before its hooks.
    engine.addHook(FramePhase::FixedStep, [weak = std::weak_ptr<Physics>(p)] {
        // Once the service is gone the lock yields null and the hook does nothing.
        if (auto s = weak.lock()) s->step(s->engine().time.stepDelta);
    });
    return *p;
}

Physics& Physics::current() {
    return of(Engine::current());
}

Physics::Physics(Engine& engine, const PhysicsWorld::Settings& settings)
    : engine_(engine), world_(settings) {}

// The world keeps an untyped user pointer per collider id, and the cast holds only if a Collider*
// was stored there. Callers that follow the result test it for null first.
Collider* Physics::colliderOf(ColliderId id) const {
    return static_cast<Collider*>(world_.user(id));
}

// Adding twice keeps one entry, so sync() visits a collider once. The list holds plain pointers
// and owns nothing: a collider has to be removed before it dies, or the next sync() would call
// through a dangling pointer.
void Physics::add(Collider& c) {
    if (std::find(colliders_.begin(), colliders_.end(), &c) == colliders_.end())
        colliders_.push_back(&c);
}
void Physics::remove(Collider& c) {
    std::erase(colliders_, &c);
}
void Physics::add(Rigidbody& r) {
    if (std::find(rigidbodies_.begin(), rigidbodies_.end(), &r) == rigidbodies_.end())
        rigidbodies_.push_back(&r);
}
void Physics::remove(Rigidbody& r) {
    std::erase(rigidbodies_, &r);
}

// Both loops go by index and reread the size, so an entry appended during a syncToWorld call is
// still reached and a reallocated vector does no harm.
void Physics::sync() {
    // Rigid bodies first, so that colliders on their objects attach to them.
    for (size_t i = 0; i < rigidbodies_.size(); ++i) rigidbodies_[i]->syncToWorld(*this);
    for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->syncToWorld(*this);
}

void Physics::step(float dt) {
    sync();
    world_.step(dt);
    // Poses are written back before any event goes out, so callbacks see the objects where this
    // step left them.
    for (size_t i = 0; i < rigidbodies_.size(); ++i) rigidbodies_[i]->writeBack(*this);
    dispatchTriggers();
    dispatchCollisions();
}

namespace {

// Calls fn on every live component of the object while `other` stays alive; callbacks may add
// components or destroy things.
template <class Fn>
void sendToObject(Engine& engine, const char* what, const Ref<Collider>& self,
                  const Ref<Collider>& other, Fn&& fn) {
    if (!self || !other) return;
    Object& g = self->object();
    // The size and both refs are tested again on each round, because the previous callback may
    // have added a component or ended either collider.
    for (size_t i = 0; i < g.components().size() && self && other; ++i) {
        Component* c = g.components()[i].get();
        if (!c->life()->alive) continue;
        engine.guarded(what, c, [&] { fn(*c); });
    }
}

}  // namespace

void Physics::dispatchTriggers() {
    // Works on a copy, so callbacks that reach the world cannot change the list under the loop.
    const std::vector<TriggerEvent> events = world_.triggerEvents();
    for (const TriggerEvent& e : events) {
        // Ids are resolved when their event's turn comes, not up front, so an event whose collider
        // no longer resolves after earlier callbacks is skipped.
        Ref<Collider> trigger(colliderOf(e.trigger));
        Ref<Collider> other(colliderOf(e.other));
        if (!trigger || !other) continue;
        const char* what = e.enter ? "onOverlapBegin" : "onOverlapEnd";
        auto call = [&](const Ref<Collider>& self, const Ref<Collider>& them) {
            sendToObject(engine_, what, self, them, [&](Component& c) {
                if (e.enter)
                    c.onOverlapBegin(*them);
                else
                    c.onOverlapEnd(*them);
            });
        };
        call(trigger, other);
        call(other, trigger);
    }
}

void Physics::dispatchCollisions() {
    const std::vector<CollisionEvent> events = world_.collisionEvents();
    for (const CollisionEvent& e : events) {
        if (!e.enter) continue;  // components have no exit callback
        Ref<Collider> a(colliderOf(e.a));
        Ref<Collider> b(colliderOf(e.b));
        if (!a || !b) continue;
        // Each side gets the contact from its own view: with an event normal of (0, 1), a receives
        // (0, -1) and b receives (0, 1). The relative velocity flips the other way, a getting it
        // as reported and b negated.
        auto call = [&](const Ref<Collider>& self, const Ref<Collider>& them, float sign) {
            sendToObject(engine_, "onContactBegin", self, them, [&](Component& c) {
                Contact col;
                col.collider = them.get();
                col.object = &them->object();
                col.rigidbody = them->attachedBody();
                // The event's point has only x and y; z comes from the receiving collider.
                col.point = {e.point.x, e.point.y, self->transform().position().z};
                col.normal = {-sign * e.normal.x, -sign * e.normal.y, 0};
                col.relativeVelocity = {sign * e.relativeVelocity.x, sign * e.relativeVelocity.y,
                                        0};
                c.onContactBegin(col);
            });
        };
        call(a, b, 1);
        call(b, a, -1);
    }
}

std::vector<Collider*> Physics::overlapCircle(Vec3 centre, float radius) {
    // Syncing first lets the query see fields and poses changed since the last step.
    Physics& p = current();
    p.sync();
    std::vector<Collider*> out;
    for (ColliderId id : p.world_.overlapCircle(centre, radius))
        if (Collider* c = p.colliderOf(id)) out.push_back(c);
    return out;
}

std::vector<Collider*> Physics::overlapPoint(Vec2 point) {
    Physics& p = current();
    p.sync();
    std::vector<Collider*> out;
    // The point is asked as a circle of radius 0.5, so a collider passing within half a unit of it
    // counts too.
    for (ColliderId id : p.world_.overlapCircle({point.x, point.y, 0}, 0.5f, true, false))
        if (Collider* c = p.colliderOf(id)) out.push_back(c);
    // Being stable, the sort leaves colliders of equal z in the order the world reported them.
    std::stable_sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) {
        return a->transform().position().z < b->transform().position().z;
    });
    return out;
}

bool Physics::castRay(Vec3 origin, Vec3 direction, float maxDistance) {
    RayHit hit;
    return castRay(origin, direction, hit, maxDistance);
}

bool Physics::castRay(Vec3 origin, Vec3 direction, RayHit& hit, float maxDistance,
                      RayOptions options) {
    Physics& p = current();
    p.sync();
    // Box2D needs a finite segment; far beyond any level.
    const float reach = std::min(maxDistance, 1.0e6f);
    // The ray runs in the xy plane: the direction's z is dropped, and the default infinite
    // distance arrives here as 1,000,000.
    auto r = p.world_.castRay(origin, {direction.x, direction.y}, reach, options);
    // On a miss the caller's hit keeps its old contents, so it means something only after a true
    // result.
    if (!r) return false;
    hit.collider = p.colliderOf(r->collider);
    hit.point = {r->point.x, r->point.y, origin.z};
    hit.normal = {r->normal.x, r->normal.y, 0};
    hit.distance = r->distance;
    return true;
}

}  // namespace zb
