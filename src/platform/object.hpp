// Objects, components, transforms and weak references: the engine's object model.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math.hpp"

namespace zb {

class Engine;
class Object;
class Component;
struct ComponentType;
class Routine;
class Collider;

// The engine keeps a component in up to this many lists (per frame phase, and until it starts).
inline constexpr unsigned kComponentLists = 4;
struct Contact;

// Shared by an object and every reference to it; `alive` turns false when it is destroyed.
struct Life {
    bool alive = true;
};

// Thrown by a call through a null reference. The engine catches it around every component
// callback and logs it, so a stale reference skips the rest of that callback, never crashes.
class NullReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void throwNullReference(const char* typeName);

// A weak reference to an Object or a Component: reads null once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {
        reset(other.get());
    }

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) throwNullReference(typeid(T).name());
        return p;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset(T* target = nullptr);

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Life> life_;
};

class Transform {
public:
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};

    // Inline: a root, the common case, answers from its own fields.
    Vec3 position() const;  // world position
    void setPosition(Vec3 world);
    Quat rotation() const;  // world rotation
    void setRotation(Quat world);
    Vec3 worldScale() const;
    Vec3 angles() const { return rotation().angles(); }
    void setAngles(Vec3 e) { setRotation(Quat::fromAngles(e)); }
    void shift(Vec3 delta) { setPosition(position() + delta); }
    Vec3 toWorld(Vec3 local) const;

    Transform* parent() const;
    void setParent(Transform* parent, bool keepWorldPlace = true);
    // A child by relative path ("Images/Gui"), inactive ones included.
    Transform* find(std::string_view path) const;
    size_t childCount() const;
    Transform* child(size_t i) const;

    Object& object() const { return *owner_; }

private:
    friend class Object;
    friend struct TransformMemo;

    Vec3 positionUnderParent() const;
    Quat rotationUnderParent() const;

    // The world values last worked out, each with the inputs it came from. The local fields
    // are written directly, so a value is reused only while its inputs match to the bit.
    struct RotationMemo {
        Quat parent, local, world;
        bool valid = false;
    };
    struct PositionMemo {
        Vec3 parentPosition;
        Quat parentRotation;
        Vec3 parentScale, local, world;
        bool valid = false;
    };

    Object* owner_ = nullptr;
    mutable RotationMemo rotationMemo_;
    mutable PositionMemo positionMemo_;
};

class Object {
public:
    Object(std::string name, Engine& engine);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform;

    bool liveSelf() const { return liveSelf_; }
    bool isLive() const {
        for (const Object* o = this; o; o = o->parent_)
            if (!o->liveSelf_) return false;
        return true;
    }
    void setLive(bool active);
    bool hasTag(std::string_view t) const { return tag == t; }

    template <class T>
    T* component() const;
    template <class T>
    T* componentBelow(bool includeInactive = false) const;
    template <class T>
    T* componentAbove() const;
    template <class T>
    std::vector<T*> componentsBelow(bool includeInactive = false) const;
    template <class T>
    T& attach();
    Component* component(std::string_view typeName) const;
    Component& attach(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added or removed, so a lookup can be kept meanwhile.
    unsigned componentsVersion() const { return componentsVersion_; }

    // Calls the method registered under `method` on every component of this object.
    void sendNamed(std::string_view method);
    void sendNamed(std::string_view method, const nlohmann::json& arg);

    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    std::string path() const;  // "GUI/JumpButton"
    bool isDestroyed() const { return !life_->alive || destroyPending_; }

    Engine& engine() const { return engine_; }
    const std::shared_ptr<Life>& life() const { return life_; }

private:
    friend class Engine;
    friend class Transform;
    template <class T>
    friend class Ref;

    void collectActiveChanges(bool wasActive, std::vector<Object*>& out);

    Engine& engine_;
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
    bool liveSelf_ = true;
    bool destroyPending_ = false;
    bool keptAcrossLoads_ = false;
    size_t slot_ = 0;  // index in the engine's object list
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    unsigned componentsVersion_ = 0;
};

// The base of every behaviour. The engine calls the lifecycle methods; see Engine::frame.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void onCreate() {}
    virtual void onEnabled() {}
    virtual void onFirstFrame() {}
    virtual void onStep() {}
    virtual void onFrame() {}
    virtual void onAfterFrame() {}
    virtual void onDisabled() {}
    virtual void onDestroyed() {}
    virtual void onOverlapBegin(Collider&) {}
    virtual void onOverlapEnd(Collider&) {}
    virtual void onContactBegin(const Contact&) {}
    virtual void onPressed() {}
    // The touch that pressed this object's collider ended (anywhere); AsButton follows when it
    // ended over the same collider without having turned into a drag.
    virtual void onPressEnded() {}
    virtual void onClicked() {}
    virtual void onAreaPressed() {}
    virtual void onAreaReleased() {}

    bool enabled = true;
    bool isRunning() const {
        return enabled && life_->alive && object_->isLive();
    }

    Object& object() const { return *object_; }
    Transform& transform() const { return object_->transform; }
    Engine& engine() const { return object_->engine(); }
    template <class T>
    T* component() const {
        return object_->component<T>();
    }

    // Runs the routine at once up to its first wait; it then resumes in the routine phase of
    // later frames and ends with this object (destroyed or deactivated), never otherwise.
    void startRoutine(Routine routine);

    const ComponentType* type() const { return type_; }
    std::string typeName() const;
    const std::shared_ptr<Life>& life() const { return life_; }

private:
    friend class Object;
    friend class Engine;
    template <class T>
    friend class Ref;

    Object* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
    static constexpr uint32_t kUnlisted = UINT32_MAX;
    uint32_t listSlot_[kComponentLists] = {kUnlisted, kUnlisted, kUnlisted, kUnlisted};  // per engine list
    unsigned routineGeneration_ = 0;  // bumped on deactivation: older routines end
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
};

// ---- inline ----

inline Transform* Transform::parent() const {
    return owner_->parent_ ? &owner_->parent_->transform : nullptr;
}

inline Vec3 Transform::position() const {
    return owner_->parent_ ? positionUnderParent() : localPosition;
}

inline Quat Transform::rotation() const {
    return owner_->parent_ ? rotationUnderParent() : localRotation;
}

inline Vec3 Transform::worldScale() const {
    const Object* p = owner_->parent_;
    return p ? p->transform.worldScale().scaled(localScale) : localScale;
}

// ---- templates ----

template <class T>
void Ref<T>::reset(T* target) {
    ptr_ = target;
    // Through the base, so that a component's own member named `life` (Score::life) cannot hide it.
    if constexpr (std::is_base_of_v<Component, T>)
        life_ = target ? static_cast<const Component*>(target)->life() : nullptr;
    else
        life_ = target ? target->life() : nullptr;
}

template <class T>
T* Object::component() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->life()->alive) return t;
    return nullptr;
}

template <class T>
T* Object::componentBelow(bool includeInactive) const {
    if (!includeInactive && !isLive()) return nullptr;
    if (auto* t = component<T>()) return t;
    for (auto* child : children_)
        if (auto* t = child->componentBelow<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* Object::componentAbove() const {
    for (const Object* o = this; o; o = o->parent_)
        if (auto* t = o->component<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::componentsBelow(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !isLive()) return out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* child : children_) {
        auto more = child->componentsBelow<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

template <class T>
T& Object::attach() {
    return static_cast<T&>(attach(std::make_unique<T>()));
}

}  // namespace zb
