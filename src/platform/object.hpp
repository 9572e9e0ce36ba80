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
class GameObject;
class Component;
struct ComponentType;
class Routine;
class Collider;

// The engine keeps a component in up to this many lists (per frame phase, and until it starts).
inline constexpr unsigned kComponentLists = 4;
struct Collision;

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

// A weak reference to a GameObject or a Component: reads null once its target is destroyed.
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
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::Euler(e)); }
    void Translate(Vec3 delta) { setPosition(position() + delta); }
    Vec3 TransformPoint(Vec3 local) const;

    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // A child by relative path ("Images/Gui"), inactive ones included.
    Transform* Find(std::string_view path) const;
    size_t childCount() const;
    Transform* GetChild(size_t i) const;

    GameObject& gameObject() const { return *owner_; }

private:
    friend class GameObject;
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

    GameObject* owner_ = nullptr;
    mutable RotationMemo rotationMemo_;
    mutable PositionMemo positionMemo_;
};

class GameObject {
public:
    GameObject(std::string name, Engine& engine);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (!o->activeSelf_) return false;
        return true;
    }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T& AddComponent();
    Component* GetComponent(std::string_view typeName) const;
    Component& AddComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added or removed, so a lookup can be kept meanwhile.
    unsigned componentsVersion() const { return componentsVersion_; }

    // Calls the method registered under `method` on every component of this object.
    void SendMessage(std::string_view method);
    void SendMessage(std::string_view method, const nlohmann::json& arg);

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    std::string path() const;  // "GUI/JumpButton"
    bool isDestroyed() const { return !life_->alive || destroyPending_; }

    Engine& engine() const { return engine_; }
    const std::shared_ptr<Life>& life() const { return life_; }

private:
    friend class Engine;
    friend class Transform;
    template <class T>
    friend class Ref;

    void collectActiveChanges(bool wasActive, std::vector<GameObject*>& out);

    Engine& engine_;
    std::shared_ptr<Life> life_ = std::make_shared<Life>();
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool dontDestroyOnLoad_ = false;
    size_t slot_ = 0;  // index in the engine's object list
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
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
    virtual void onContactBegin(const Collision&) {}
    virtual void onPressed() {}
    // The touch that pressed this object's collider ended (anywhere); AsButton follows when it
    // ended over the same collider without having turned into a drag.
    virtual void onPressEnded() {}
    virtual void onClicked() {}
    virtual void onAreaPressed() {}
    virtual void onAreaReleased() {}

    bool enabled = true;
    bool isActiveAndEnabled() const {
        return enabled && life_->alive && gameObject_->activeInHierarchy();
    }

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return gameObject_->transform; }
    Engine& engine() const { return gameObject_->engine(); }
    template <class T>
    T* GetComponent() const {
        return gameObject_->GetComponent<T>();
    }

    // Runs the routine at once up to its first wait; it then resumes in the routine phase of
    // later frames and ends with this object (destroyed or deactivated), never otherwise.
    void StartCoroutine(Routine routine);

    const ComponentType* type() const { return type_; }
    std::string typeName() const;
    const std::shared_ptr<Life>& life() const { return life_; }

private:
    friend class GameObject;
    friend class Engine;
    template <class T>
    friend class Ref;

    GameObject* gameObject_ = nullptr;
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

inline Vec3 Transform::lossyScale() const {
    const GameObject* p = owner_->parent_;
    return p ? p->transform.lossyScale().scaled(localScale) : localScale;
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
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->life()->alive) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* child : children_) {
        auto more = child->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

template <class T>
T& GameObject::AddComponent() {
    return static_cast<T&>(AddComponent(std::make_unique<T>()));
}

}  // namespace zb
