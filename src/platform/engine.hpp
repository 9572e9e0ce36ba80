// The engine: owns the objects of the loaded scene, runs the frame, loads scenes, and holds the
// services (input, physics, prefs, audio, HTTP...) that modules register with it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/object.hpp"
#include "platform/prefab.hpp"
#include "platform/random.hpp"
#include "platform/routine.hpp"
#include "platform/time.hpp"

namespace zb {

// Where a module hooks into the frame (see Engine::frame for the order).
enum class FramePhase {
    BeginFrame,  // input applied, HTTP callbacks delivered
    FixedStep,   // after each step's onStep: physics steps and reports contacts
    AfterFrame, // after onFrame and routines: tweens
    Render,      // after onAfterFrame
    SceneLoaded, // after a scene's objects are created and awake
};

namespace detail {
size_t nextServiceSlot();
}

// A small number of its own for each service type, so that a look-up is an index.
template <class S>
size_t serviceSlot() {
    static const size_t slot = detail::nextServiceSlot();
    return slot;
}

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    std::string file;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this thread (the newest one constructed and still alive).
    static Engine& current();
    static Engine* currentOrNull();

    Time time;
    Random random;

    // ---- services ----
    template <class S>
    void setService(std::shared_ptr<S> s) {
        const size_t slot = serviceSlot<S>();
        if (slot >= serviceBySlot_.size()) serviceBySlot_.resize(slot + 1, nullptr);
        serviceBySlot_[slot] = s.get();
        services_[typeid(S)] = std::move(s);
    }
    // Asked for all the time (sprites ask for the graphics every step): no map search.
    template <class S>
    S* service() const {
        const size_t slot = serviceSlot<S>();
        return slot < serviceBySlot_.size() ? static_cast<S*>(serviceBySlot_[slot]) : nullptr;
    }
    using HookId = int;
    HookId addHook(FramePhase phase, std::function<void()> fn);
    void removeHook(HookId id);

    // ---- objects ----
    Object& CreateObject(const std::string& name, Object* parent = nullptr);
    // Builds a copy of a template named "<name>(Clone)"; null (and a logged error) if empty.
    Object* spawn(const Prefab& prefab, Vec3 position, Quat rotation = {},
                            Object* parent = nullptr);
    Object* spawn(const Prefab& prefab);
    // Takes effect at the end of this frame, or once `delay` game seconds have passed.
    void destroy(Object* object, float delay = 0);
    void destroy(Component* component);
    void keepAcrossLoads(Object& object);

    // By path ("GUI/JumpButton") or name; active objects first, then inactive ones.
    Object* find(std::string_view pathOrName) const;
    Object* findByTag(std::string_view tag) const;
    std::vector<Object*> findAllByTag(std::string_view tag) const;
    template <class T>
    T* findComponent() const;
    const std::vector<Object*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }

    // ---- scenes ----
    // The list of scenes by build index (assets/scenes/build.json).
    void setBuildList(std::vector<SceneInfo> scenes) { buildList_ = std::move(scenes); }
    const std::vector<SceneInfo>& buildList() const { return buildList_; }
    // Whether a scene stands at this build index (null entries keep an index free).
    bool hasBuildIndex(int buildIndex) const {
        return buildIndex >= 0 && buildIndex < static_cast<int>(buildList_.size()) &&
               !buildList_[buildIndex].file.empty();
    }
    // Requests a load at the end of this frame: by name, build index or file path.
    void queueScene(const std::string& nameOrFile);
    void queueScene(int buildIndex);
    // Loads at once (start-up); false and one error line when the scene cannot load.
    bool loadSceneNow(const std::string& nameIndexOrFile);
    bool loadSceneNow(int buildIndex);
    const SceneInfo& currentScene() const { return active_; }
    // The scene a load of this name, build index or file would open; a file in the build list
    // takes its build index from there, any other file has -1.
    std::optional<SceneInfo> resolveScene(const std::string& nameIndexOrFile) const;
    std::optional<SceneInfo> resolveScene(int buildIndex) const;
    bool isLoadingScene() const { return pendingScene_.has_value(); }
    // Requested loads that failed (the scene that asked stays), and why the last one did: what
    // put up a "Loading..." sign looks here to take it down.
    unsigned failedSceneLoads() const { return failedSceneLoads_; }
    const std::string& lastSceneLoadError() const { return lastSceneLoadError_; }

    // ---- the frame ----
    void frame(float realDelta);
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Calls fn, logging (not propagating) a null reference or other error from game code.
    // Inline: the frame calls it for every component in every phase.
    template <class F>
    void guarded(const char* what, const Component* c, F&& fn) {
        try {
            fn();
        } catch (const NullReference& e) {
            logFailure(what, c, e, true);
        } catch (const std::exception& e) {
            logFailure(what, c, e, false);
        }
    }

    // Used by the loader while it builds objects.
    void runOnCreate(Object& root);
    void startRoutine(Component& owner, Routine routine);
    size_t routineCount() const { return routines_.size(); }

private:
    friend class Object;
    friend class Component;
    friend class Transform;
    struct RoutineEntry;
    struct ComponentList {
        std::vector<Component*> items;
        size_t firstHole = SIZE_MAX;  // lowest null slot, if any
    };
    enum : unsigned { kStepList, kFrameList, kAfterFrameList, kStartList };

    void registerComponent(Component& c);
    void onActiveChanged(Object& o, bool nowActive);
    void destroyNow(Object& o);
    void runRoutines();
    void endOfFrame();
    // A load by index keeps the number it was given; names and files are text.
    using SceneTarget = std::variant<std::string, int>;
    bool performSceneLoad(const SceneTarget& target, bool deferred);
    void runHooks(FramePhase phase);
    static void logFailure(const char* what, const Component* c, const std::exception& e,
                           bool nullReference);
    template <class F>
    void forEachLive(unsigned list, F&& fn);
    void enlist(unsigned list, Component& c);
    void unlist(unsigned list, Component& c);
    void unlist(Component& c);
    // Drops destroyed objects and the null slots of the lists, keeping the order of the rest.
    void compactLists();

    std::vector<std::unique_ptr<Object>> objects_;
    size_t firstDeadObject_ = SIZE_MAX;  // lowest slot of objects_ destroyed since the last sweep
    std::vector<Object*> roots_;
    // The components whose type has onStep, onFrame, onAfterFrame of its own, and the ones not
    // yet started; each in creation order, its destroyed slots null until the end of the frame.
    ComponentList lists_[kComponentLists];
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<Object*> destroyQueue_;
    std::vector<std::pair<double, Ref<Object>>> delayedDestroys_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<void*> serviceBySlot_;  // what services_ holds, by serviceSlot<S>()
    std::map<std::type_index, std::shared_ptr<void>> services_;
    // Shared, so that a run holds a hook alive (a hook may add or remove hooks) without copying
    // the function, which may allocate, every frame.
    std::vector<std::tuple<HookId, FramePhase, std::shared_ptr<const std::function<void()>>>>
        hooks_;
    HookId nextHook_ = 1;
    std::vector<SceneInfo> buildList_;
    SceneInfo active_;
    std::optional<SceneTarget> pendingScene_;
    unsigned failedSceneLoads_ = 0;
    std::string lastSceneLoadError_;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

// Shorthands for game code: the current engine's clock, random source and object queries.
inline Time& time() { return Engine::current().time; }
inline Random& random() { return Engine::current().random; }

template <class T>
T* Engine::findComponent() const {
    for (const auto& o : objects_)
        if (!o->isDestroyed())
            if (auto* t = o->component<T>()) return t;
    return nullptr;
}

}  // namespace zb
