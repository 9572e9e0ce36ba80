/*
 * Works out world poses of objects linked in a tree, re-links that tree, and passes named messages
 * to components. World values come from recursing to the root and combining frames on the way back
 * down, with each child's last position and rotation memoised beside the inputs they came from.
 * Setters run the same arithmetic backwards to store local values. Changes to an object's
 * effective live state are reported to the engine, which also registers attached components and
 * guards message calls.
 */
#include "platform/object.hpp"

#include <cxxabi.h>

#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/registry.hpp"
#include "platform/routine.hpp"

namespace zb {

void throwNullReference(const char* typeName) {
    int status = 0;
    char* readable = abi::__cxa_demangle(typeName, nullptr, nullptr, &status);
    // The name is copied before the buffer is freed, since __cxa_demangle allocates it with
    // malloc. If demangling fails, the raw type name is used and free(nullptr) does nothing.
    std::string name = status == 0 && readable ? readable : typeName;
    std::free(readable);
    throw NullReference("reference to a destroyed or missing " + name);
}

// ---- Transform ----

namespace {

// Stricter than float equality: 0.0 and -0.0 differ here, while a NaN with unchanged bits matches
// itself, so it does not force a recomputation each time.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// An object's world position, rotation and scale, found in one walk up its parents (each
// level once, in the same arithmetic as asking for the three one by one).
struct WorldFrame {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    // The order is scale, rotate, then translate; setPosition undoes these steps in reverse.
    Vec3 apply(Vec3 local) const { return position + rotation.rotate(local.scaled(scale)); }
};

}  // namespace

// A child's world values from its parent's: the arithmetic is always the same, so a value
// whose inputs are the same to the bit is the same value.
struct TransformMemo {
    static Quat rotation(const Transform& t, Quat parent) {
        Transform::RotationMemo& m = t.rotationMemo_;
        if (!m.valid || !sameBits(m.parent, parent) || !sameBits(m.local, t.localRotation))
            m = {parent, t.localRotation, parent * t.localRotation, true};
        return m.world;
    }
    // All three parts of the parent's frame are compared, because turning or scaling a parent
    // moves the child even when its localPosition is untouched.
    static Vec3 position(const Transform& t, const WorldFrame& f) {
        Transform::PositionMemo& m = t.positionMemo_;
        if (!m.valid || !sameBits(m.local, t.localPosition) ||
            !sameBits(m.parentPosition, f.position) || !sameBits(m.parentRotation, f.rotation) ||
            !sameBits(m.parentScale, f.scale))
            m = {f.position, f.rotation, f.scale, t.localPosition, f.apply(t.localPosition), true};
        return m.world;
    }
};

namespace {

WorldFrame worldFrame(const Transform& t) {
    const Transform* p = t.parent();
    if (!p) return {t.localPosition, t.localRotation, t.localScale};
    const WorldFrame f = worldFrame(*p);
    return {TransformMemo::position(t, f), TransformMemo::rotation(t, f.rotation),
            f.scale.scaled(t.localScale)};
}

}  // namespace

// Needs a parent, which is dereferenced unchecked; position() calls this only for a child.
Vec3 Transform::positionUnderParent() const {
    return TransformMemo::position(*this, worldFrame(*parent()));
}

Vec3 Transform::toWorld(Vec3 local) const {
    return worldFrame(*this).apply(local);
}

Quat Transform::rotationUnderParent() const {
    return TransformMemo::rotation(*this, parent()->rotation());
}

// Inverts WorldFrame::apply. With an unturned parent at x = 10 and scale 2, world x = 14 gives (14
// - 10) / 2 = 2 locally.
void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    if (!p) {
        localPosition = world;
        return;
    }
    const WorldFrame f = worldFrame(*p);
    Quat inv = f.rotation;
    // Negating x, y and z gives the conjugate, which equals the inverse only for a unit
    // quaternion.
    inv.x = -inv.x, inv.y = -inv.y, inv.z = -inv.z;
    Vec3 local = inv.rotate(world - f.position);
    Vec3 s = f.scale;
    // An axis the parent scales to zero cannot be inverted, so its local value becomes 0 instead
    // of a division by zero.
    localPosition = {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0,
                     s.z != 0 ? local.z / s.z : 0};
}

void Transform::setRotation(Quat world) {
    const Transform* p = parent();
    if (!p) {
        localRotation = world;
        return;
    }
    Quat inv = p->rotation();
    inv.x = -inv.x, inv.y = -inv.y, inv.z = -inv.z;
    localRotation = inv * world;
}

void Transform::setParent(Transform* newParent, bool keepWorldPlace) {
    Object& o = *owner_;
    Object* np = newParent ? &newParent->object() : nullptr;
    if (np == o.parent_) return;
    // The walk starts at the new parent itself, so parenting an object to itself is refused too.
    for (Object* a = np; a; a = a->parent_)
        if (a == &o) return;  // never parent an object under its own child
    // World pose and live state must be read before the re-link, as all three depend on the old
    // parent chain.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    bool wasActive = o.isLive();
    // An object sits in exactly one list: its parent's children, or the engine's roots when it has
    // no parent.
    auto& oldList = o.parent_ ? o.parent_->children_ : o.engine_.roots_;
    std::erase(oldList, &o);
    o.parent_ = np;
    (np ? np->children_ : o.engine_.roots_).push_back(&o);
    // Only position and rotation are kept; localScale stays as it was, so world scale can change
    // under the new parent.
    if (keepWorldPlace) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
    if (wasActive != o.isLive()) o.engine_.onActiveChanged(o, !wasActive);
}

// For "Images/Gui" the first pass matches "Images" and leaves "Gui" for the second. An empty path
// returns this transform. Among siblings of the same name the first one wins, with no backtracking
// if the rest of the path is missing below it.
Transform* Transform::find(std::string_view path) const {
    const Object* at = owner_;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (Object* c : at->children_)
            if (c->name == part && !c->isDestroyed()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(&at->transform);
}

size_t Transform::childCount() const { return owner_->children_.size(); }

Transform* Transform::child(size_t i) const {
    return i < owner_->children_.size() ? &owner_->children_[i]->transform : nullptr;
}

// ---- Object ----

Object::Object(std::string n, Engine& engine) : name(std::move(n)), engine_(engine) {
    transform.owner_ = this;
}

// References hold their own share of the Life record, so they can still read this flag after the
// object is gone.
Object::~Object() { life_->alive = false; }

void Object::setLive(bool active) {
    if (active == liveSelf_) return;
    bool was = isLive();
    liveSelf_ = active;
    bool now = isLive();
    // Under an inactive parent the flag changes but isLive() stays false both times, so the engine
    // is not told.
    if (was != now) engine_.onActiveChanged(*this, now);
}

Component* Object::component(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->type_ && c->type_->name == typeName && c->life()->alive) return c.get();
    return nullptr;
}

Component& Object::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.object_ = this;
    if (!ref.type_) ref.type_ = ComponentRegistry::global().find(typeid(ref));
    components_.push_back(std::move(c));
    // Lookups kept against the old version become stale here.
    ++componentsVersion_;
    engine_.registerComponent(ref);
    return ref;
}

void Object::sendNamed(std::string_view method) { sendNamed(method, nlohmann::json()); }

void Object::sendNamed(std::string_view method, const nlohmann::json& arg) {
    bool handled = false;
    // Copy: a message may add components.
    std::vector<Component*> targets;
    for (const auto& c : components_) targets.push_back(c.get());
    for (Component* c : targets) {
        if (!c->type_ || !c->life()->alive) continue;
        auto it = c->type_->messages.find(method);
        if (it == c->type_->messages.end()) continue;
        // Set before the call, so a receiver whose callback fails still counts as one and no
        // warning is logged.
        handled = true;
        const MessageFn& fn = it->second;
        engine_.guarded(std::string(method).c_str(), c, [&] { fn(*c, arg); });
    }
    if (!handled) log::warning("sendNamed {} has no receiver on {}", method, path());
}

std::string Object::path() const {
    return parent_ ? parent_->path() + "/" + name : name;
}

// ---- Component ----

void Component::startRoutine(Routine routine) { engine().startRoutine(*this, std::move(routine)); }

std::string Component::typeName() const { return type_ ? type_->name : typeid(*this).name(); }

}  // namespace zb
