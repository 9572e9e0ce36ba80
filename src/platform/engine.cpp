/*
 * Owns the game's objects and carries their components through creation, frames, routines,
 * destruction and scene changes. Components are entered in lists by phase, and frame() walks these
 * between its hooks, fixed steps and routines. Destroying is mostly deferred: requests gather in
 * queues that endOfFrame drains, so callbacks can go on using an object they have just destroyed.
 * Dead objects and list entries leave holes that compactLists closes later, which keeps indices
 * steady during a walk. A Life shared with outside holders tells whether a component or object
 * still counts as alive.
 */
#include "platform/engine.hpp"

#include <algorithm>
#include <atomic>
#include <charconv>

#include "platform/loader.hpp"
#include "platform/log.hpp"
#include "platform/registry.hpp"
#include "platform/resources.hpp"

namespace zb {

namespace {
// One per thread; the waits and nested routines below find their engine through it.
thread_local Engine* currentEngine = nullptr;
// The owner of the routine being started or resumed, for nested routines.
thread_local Component* routineOwner = nullptr;
// Absorbs rounding when times are compared, so that a step or wait due exactly now is not put off
// by a frame.
constexpr double kTimeEpsilon = 1e-6;
// At steps of 0.02 s this allows 0.2 s of game time in one frame.
constexpr int kMaxFixedStepsPerFrame = 10;
}  // namespace

// Owns the frame of one running routine; copying is barred because two owners would destroy the
// frame twice. The shared Life can be asked about the owner even after the owner's memory is
// freed.
struct Engine::RoutineEntry {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::shared_ptr<Life> ownerLife;
    unsigned generation = 0;
    RoutineEntry() = default;
    RoutineEntry(const RoutineEntry&) = delete;
    RoutineEntry& operator=(const RoutineEntry&) = delete;
    ~RoutineEntry() {
        if (handle) handle.destroy();
    }
};

// Hands out 0, 1, 2 and so on, each number once for the whole process, whichever threads ask.
size_t detail::nextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

// The newest engine becomes the current one and remembers the one before it, which its destructor
// puts back.
Engine::Engine() : previous_(currentEngine) { currentEngine = this; }

Engine::~Engine() {
    // Routines go first: the destructors of their locals may still use objects and components.
    routines_.clear();
    // Destroy children before parents so that no callback sees a half-destroyed parent.
    for (auto& o : objects_) {
        // Marked before anything is freed, so whoever checks a Life during the teardown sees it as
        // dead.
        o->life_->alive = false;
        for (auto& c : o->components_) c->life_->alive = false;
    }
    for (ComponentList& list : lists_) list.items.clear();
    roots_.clear();
    objects_.clear();
    if (currentEngine == this) currentEngine = previous_;
}

Engine& Engine::current() {
    if (!currentEngine) throw std::logic_error("no engine is running");
    return *currentEngine;
}

Engine* Engine::currentOrNull() { return currentEngine; }

Engine::HookId Engine::addHook(FramePhase phase, std::function<void()> fn) {
    hooks_.emplace_back(nextHook_, phase,
                        std::make_shared<const std::function<void()>>(std::move(fn)));
    // The id just stored is returned and the counter moves on, so ids are not reused after
    // removeHook.
    return nextHook_++;
}

void Engine::removeHook(HookId id) {
    std::erase_if(hooks_, [id](const auto& h) { return std::get<0>(h) == id; });
}

void Engine::runHooks(FramePhase phase) {
    // The size is read afresh each time round, so a hook added meanwhile for this phase runs in
    // the same pass. The copied pointer keeps a function alive that removes its own hook.
    for (size_t i = 0; i < hooks_.size(); ++i) {
        if (std::get<1>(hooks_[i]) != phase) continue;
        const auto fn = std::get<2>(hooks_[i]);  // a hook may add or remove hooks
        try {
            (*fn)();
        } catch (const std::exception& e) {
            log::error("engine hook failed: {}", e.what());
        }
    }
}

// Works without a component or without its object, printing "?" instead. Only the null reference
// line gives the object's path.
void Engine::logFailure(const char* what, const Component* c, const std::exception& e,
                        bool nullReference) {
    if (nullReference)
        log::error("NullReference in {}.{} on {}: {}", c ? c->typeName() : "?", what,
                   c && c->object_ ? c->object_->path() : "?", e.what());
    else
        log::error("{} in {}.{}: {}", "error", c ? c->typeName() : "?", what, e.what());
}

// ---- objects ----

Object& Engine::CreateObject(const std::string& name, Object* parent) {
    objects_.push_back(std::make_unique<Object>(name, *this));
    Object& o = *objects_.back();
    // Lets destroyNow note where the first dead object sits without a search; compactLists updates
    // it when objects move down.
    o.slot_ = objects_.size() - 1;
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
    } else {
        roots_.push_back(&o);
    }
    return o;
}

void Engine::enlist(unsigned list, Component& c) {
    std::vector<Component*>& items = lists_[list].items;
    c.listSlot_[list] = static_cast<uint32_t>(items.size());
    items.push_back(&c);
}

// Leaves a null in place of the entry, as the list may be in the middle of a walk and must not
// shift. firstHole keeps the lowest such slot, and a second call does nothing.
void Engine::unlist(unsigned list, Component& c) {
    uint32_t& slot = c.listSlot_[list];
    if (slot == Component::kUnlisted) return;
    lists_[list].items[slot] = nullptr;
    lists_[list].firstHole = std::min<size_t>(lists_[list].firstHole, slot);
    slot = Component::kUnlisted;
}

void Engine::unlist(Component& c) {
    for (unsigned list = 0; list < kComponentLists; ++list) unlist(list, c);
}

// Must not run while a loop relies on its indices. Work starts at the first hole: A, null, B,
// null, C becomes A, B, C, with B now in slot 1 and C in slot 2.
void Engine::compactLists() {
    if (firstDeadObject_ != SIZE_MAX) {
        // As erase_if would: the live ones move down in order, each dead one is freed as it is
        // overwritten or cut off.
        size_t out = firstDeadObject_;
        for (size_t i = firstDeadObject_; i < objects_.size(); ++i) {
            if (!objects_[i]->life_->alive) continue;
            objects_[i]->slot_ = out;
            objects_[out++] = std::move(objects_[i]);
        }
        objects_.resize(out);
        firstDeadObject_ = SIZE_MAX;
    }
    for (unsigned list = 0; list < kComponentLists; ++list) {
        ComponentList& l = lists_[list];
        if (l.firstHole == SIZE_MAX) continue;
        size_t out = l.firstHole;
        for (size_t i = l.firstHole; i < l.items.size(); ++i) {
            Component* c = l.items[i];
            if (!c) continue;
            c->listSlot_[list] = static_cast<uint32_t>(out);
            l.items[out++] = c;
        }
        l.items.resize(out);
        l.firstHole = SIZE_MAX;
    }
}

void Engine::registerComponent(Component& c) {
    // The frame visits a component only in the phases its type has a callback for.
    const unsigned phases = c.type_ ? c.type_->framePhases : FramePhases::All;
    if (phases & FramePhases::Step) enlist(kStepList, c);
    if (phases & FramePhases::Frame) enlist(kFrameList, c);
    if (phases & FramePhases::AfterFrame) enlist(kAfterFrameList, c);
    // Waits here until its first frame, even on an inactive object.
    enlist(kStartList, c);
    Object& o = *c.object_;
    // Objects being built by the loader wake together once their tree is complete.
    if (o.isLive() && !loader::isBuilding(o)) {
        // Set before the call, so that activating the object from inside onCreate does not create
        // the component twice. The same holds for enabledCalled_ below.
        c.created_ = true;
        guarded("onCreate", &c, [&] { c.onCreate(); });
        if (c.enabled && c.life_->alive) {
            c.enabledCalled_ = true;
            guarded("onEnabled", &c, [&] { c.onEnabled(); });
        }
    }
}

// Wakes a subtree from the top down. On each object the onCreate calls all come before the first
// onEnabled, so onEnabled may rely on the neighbouring components. The flags let it run again on
// reactivation, when only onEnabled is called.
void Engine::runOnCreate(Object& root) {
    if (!root.isLive() || root.isDestroyed()) return;
    for (auto& c : root.components_) {
        if (c->created_ || !c->life_->alive) continue;
        c->created_ = true;
        guarded("onCreate", c.get(), [&] { c->onCreate(); });
    }
    for (auto& c : root.components_) {
        if (c->enabledCalled_ || !c->enabled || !c->life_->alive) continue;
        c->enabledCalled_ = true;
        guarded("onEnabled", c.get(), [&] { c->onEnabled(); });
    }
    // A copy, because callbacks may add or remove children.
    auto children = root.children_;
    for (Object* child : children) runOnCreate(*child);
}

void Engine::onActiveChanged(Object& o, bool nowActive) {
    if (nowActive) {
        if (!loader::isBuilding(o)) runOnCreate(o);
        return;
    }
    // Deactivation disables the whole subtree and ends the routines of its components.
    std::vector<Object*> stack{&o};
    while (!stack.empty()) {
        Object* g = stack.back();
        stack.pop_back();
        for (auto& c : g->components_) {
            // The running routines were started under the old number; runRoutines sees the
            // mismatch and frees them on its next pass.
            ++c->routineGeneration_;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                guarded("onDisabled", c.get(), [&] { c->onDisabled(); });
            }
        }
        // A child switched off by itself was disabled earlier, and its subtree with it.
        for (Object* child : g->children_)
            if (child->liveSelf_) stack.push_back(child);
    }
}

Object* Engine::spawn(const Prefab& prefab) {
    return spawn(prefab, {}, {}, nullptr);
}

Object* Engine::spawn(const Prefab& prefab, Vec3 position, Quat rotation,
                                Object* parent) {
    if (!prefab) {
        log::error("spawn: the template '{}' is missing", prefab.path);
        return nullptr;
    }
    return loader::instantiate(*this, prefab, position, rotation, parent);
}

void Engine::destroy(Object* object, float delay) {
    if (!object || object->isDestroyed()) return;
    if (delay > 0) {
        // Counted in game time, so a pause holds it up. A Ref is stored because the object may be
        // gone before the time comes.
        delayedDestroys_.emplace_back(time.time + delay, Ref<Object>(object));
        return;
    }
    object->destroyPending_ = true;
    destroyQueue_.push_back(object);
}

void Engine::destroy(Component* component) {
    // Queued once: the end of the frame frees it, so a second entry would meet freed memory.
    if (component && component->life_->alive &&
        std::find(componentDestroyQueue_.begin(), componentDestroyQueue_.end(), component) ==
            componentDestroyQueue_.end())
        componentDestroyQueue_.push_back(component);
}

void Engine::keepAcrossLoads(Object& object) {
    Object* root = &object;
    while (root->parent_) root = root->parent_;
    // The mark goes on the root, the only place a scene load looks; the whole tree then stays.
    root->keptAcrossLoads_ = true;
}

// Children go before their parent, each leaving onDisabled before onDestroyed; a component that
// never had onCreate gets no onDestroyed. The object's memory stays until compactLists, so
// pointers to it hold for the rest of this call.
void Engine::destroyNow(Object& o) {
    if (!o.life_->alive) return;
    // A copy, since each child erases itself from the parent's list.
    auto children = o.children_;
    for (Object* child : children) destroyNow(*child);
    for (auto& c : o.components_) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            guarded("onDisabled", c.get(), [&] { c->onDisabled(); });
        }
        if (c->created_) guarded("onDestroyed", c.get(), [&] { c->onDestroyed(); });
        c->life_->alive = false;
        unlist(*c);
    }
    o.life_->alive = false;
    firstDeadObject_ = std::min(firstDeadObject_, o.slot_);
    auto& list = o.parent_ ? o.parent_->children_ : roots_;
    std::erase(list, &o);
    o.parent_ = nullptr;
}

namespace {
bool matchesPath(const Object& o, std::string_view path) {
    // Compare from the end: "GUI/JumpButton" names the object and its ancestors.
    const Object* at = &o;
    while (true) {
        // With "GUI/JumpButton" the first round compares "JumpButton" with the object and leaves
        // "GUI" for its parent. Running out of parents before the path ends is a mismatch.
        size_t slash = path.rfind('/');
        std::string_view part = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (at->name != part) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        at = at->parent();
        if (!at) return false;
    }
}
}  // namespace

// The first active match wins; an inactive one is returned only if no active object fits. The
// search goes through the objects in creation order.
Object* Engine::find(std::string_view pathOrName) const {
    // "/A/B" starts at a root object; "A/B" names B under an A at any depth, as scenes nest
    // their menus ("EndRabbi/Rabbi" inside "MenuEnd"); a bare name may be anywhere.
    bool rooted = !pathOrName.empty() && pathOrName.front() == '/';
    if (rooted) pathOrName.remove_prefix(1);
    Object* inactive = nullptr;
    for (const auto& o : objects_) {
        if (o->isDestroyed()) continue;
        if (!matchesPath(*o, pathOrName)) continue;
        if (rooted) {
            const Object* top = o.get();
            size_t depth = std::count(pathOrName.begin(), pathOrName.end(), '/');
            // matchesPath has just found this many ancestors, so the climb meets no null. For
            // "/A/B" it goes one step from B to A, which must have no parent.
            for (size_t i = 0; i < depth; ++i) top = top->parent();
            if (top->parent()) continue;
        }
        if (o->isLive()) return o.get();
        if (!inactive) inactive = o.get();
    }
    return inactive;
}

// Unlike find, this does not fall back to an inactive object.
Object* Engine::findByTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (!o->isDestroyed() && o->tag == tag && o->isLive()) return o.get();
    return nullptr;
}

std::vector<Object*> Engine::findAllByTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (const auto& o : objects_)
        if (!o->isDestroyed() && o->tag == tag && o->isLive()) out.push_back(o.get());
    return out;
}

// ---- routines ----

void Engine::startRoutine(Component& owner, Routine routine) {
    // From here the frame is this function's to free, hence the destroy when the owner is
    // inactive.
    Routine::Handle h = routine.release();
    if (!h) return;
    if (!owner.life_->alive || !owner.object_->isLive()) {
        log::warning("startRoutine on inactive {} ignored", owner.typeName());
        h.destroy();
        return;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->handle = h;
    entry->owner = &owner;
    entry->ownerLife = owner.life_;
    entry->generation = owner.routineGeneration_;
    // Lets a routine awaited inside this one find its owner; the former value is put back because
    // starts can nest.
    Component* saved = std::exchange(routineOwner, &owner);
    // Runs the routine up to its first wait right here, not on the next pass. One that ends or
    // fails before any wait never enters the list.
    guarded("routine", &owner, [&] { h.resume(); });
    routineOwner = saved;
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            log::error("routine of {} failed: {}", owner.typeName(), e.what());
        }
        return;  // the entry's destructor frees the frame
    }
    if (h.done()) return;
    routines_.push_back(std::move(entry));
}

void Engine::runRoutines() {
    // Routines started while this runs resume from the next frame on.
    size_t n = routines_.size();
    // Finished entries only lose their handle during the pass, so that indices stay valid; they
    // are erased after the loop.
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (!e.handle) continue;
        // The Life is asked first: once it is dead, the owner's memory may be freed and its
        // generation must not be read.
        bool ownerGone = !e.ownerLife->alive || e.generation != e.owner->routineGeneration_;
        if (ownerGone) {
            e.handle.destroy();
            e.handle = {};
            continue;
        }
        auto& p = e.handle.promise();
        bool ready;
        // The waits rank in this order: a nested routine, a condition, a frame number, a time.
        if (p.waitingOn) ready = *p.waitingOn;
        else if (p.until) ready = p.until();
        else if (p.resumeAtFrame >= 0) ready = time.frameNumber >= p.resumeAtFrame;
        else ready = time.time + kTimeEpsilon >= p.resumeAtTime;
        if (!ready) continue;
        // Cleared before resuming, because the routine sets its next wait while it runs. A frame
        // number left over would hide a later wait for seconds.
        p.waitingOn.reset();
        p.until = nullptr;
        p.resumeAtFrame = -1;
        Component* saved = std::exchange(routineOwner, e.owner);
        Component* owner = e.owner;
        Routine::Handle h = e.handle;
        guarded("routine", owner, [&] { h.resume(); });
        routineOwner = saved;
        // The vector may have grown; re-fetch the entry.
        RoutineEntry& again = *routines_[i];
        if (again.handle.promise().error) {
            try {
                std::rethrow_exception(again.handle.promise().error);
            } catch (const std::exception& ex) {
                log::error("routine of {} failed: {}", owner->typeName(), ex.what());
            }
            again.handle.destroy();
            again.handle = {};
        } else if (again.handle.done()) {
            again.handle.destroy();
            again.handle = {};
        }
    }
    std::erase_if(routines_, [](const auto& e) { return !e->handle; });
}

// The outer routine waits on a flag shared with the inner one, which becomes an entry of its own
// under the same owner. With no owner it is not started, and the flag is raised so that the outer
// one is not held forever.
void Routine::await_suspend(Routine::Handle outer) {
    outer.promise().waitingOn = handle_.promise().done;
    Engine& engine = Engine::current();
    if (routineOwner) engine.startRoutine(*routineOwner, std::move(*this));
    else *outer.promise().waitingOn = true;
}

// In game time: a wait of 0.5 s begun at 2.0 is due at 2.5, and a pause stretches it.
void WaitSeconds::await_suspend(Routine::Handle h) const {
    h.promise().resumeAtTime = Engine::current().time.time + seconds;
}

// Begun in frame 7 it is due in frame 8, even if the routines of frame 7 have yet to run.
void WaitNextFrame::await_suspend(Routine::Handle h) const {
    h.promise().resumeAtFrame = Engine::current().time.frameNumber + 1;
}

void WaitUntil::await_suspend(Routine::Handle h) const { h.promise().until = condition; }

// ---- frame ----

// The started, active components of a list, in order; ones added meanwhile wait for the next
// frame. The list may grow (and move) during a callback, so each slot is read afresh.
template <class F>
void Engine::forEachLive(unsigned list, F&& fn) {
    // The second bound matters when a callback loads a scene at once, as that compacts the lists
    // and can leave fewer entries than n.
    const std::vector<Component*>& items = lists_[list].items;
    const size_t n = items.size();
    for (size_t i = 0; i < n && i < items.size(); ++i) {
        Component* c = items[i];
        if (c && c->created_ && c->started_ && c->isRunning()) fn(*c);
    }
}

// One frame, in this order:
//   1. BeginFrame hooks: input for this frame, HTTP callbacks
//   2. onFirstFrame of every component that has not started (including ones started meanwhile)
//   3. as many fixed steps of 0.02 s as game time requires: onStep, then physics
//      (FixedStep hooks, which raise trigger and collision callbacks)
//   4. onFrame
//   5. timed routines that are due
//   6. AfterFrame hooks: tweens
//   7. onAfterFrame
//   8. Render hooks
//   9. end of frame: due delayed destroys, destroys, then a requested scene load
void Engine::frame(float realDelta) {
    // A negative delta counts as 0 and a long stall as maxDelta. At a timeScale of 0 game time
    // stands still and adds no fixed steps, but onFrame and the hooks still run.
    time.realDelta = std::clamp(realDelta, 0.0f, time.maxDelta);
    time.delta = time.realDelta * time.timeScale;
    time.time += time.delta;
    time.realTime += time.realDelta;

    runHooks(FramePhase::BeginFrame);

    // Components an onFirstFrame adds start in this same pass.
    for (size_t i = 0; i < lists_[kStartList].items.size(); ++i) {
        Component* c = lists_[kStartList].items[i];
        // An inactive component keeps its place and is looked at again next frame.
        if (c && c->created_ && c->isRunning()) {
            c->started_ = true;
            unlist(kStartList, *c);
            guarded("onFirstFrame", c, [c] { c->onFirstFrame(); });
        }
    }

    fixedAccumulator_ += time.delta;
    int steps = 0;
    float frameDelta = time.delta;
    // The remainder carries over to the next frame. At 60 frames a second, about 0.0167 s each,
    // the first frame makes no step and the second makes one, leaving 0.0133; six frames make five
    // steps.
    while (fixedAccumulator_ + kTimeEpsilon >= time.stepDelta) {
        fixedAccumulator_ -= time.stepDelta;
        if (++steps > kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;  // a long stall: drop the backlog rather than spiral
            break;
        }
        time.inStep = true;
        // Code run in a step reads the step's length as time.delta; the frame's own delta returns
        // afterwards.
        time.delta = time.stepDelta;
        forEachLive(kStepList, [this](Component& c) {
            guarded("onStep", &c, [&c] { c.onStep(); });
        });
        runHooks(FramePhase::FixedStep);
        time.inStep = false;
        time.delta = frameDelta;
    }

    forEachLive(kFrameList, [this](Component& c) {
        guarded("onFrame", &c, [&c] { c.onFrame(); });
    });
    runRoutines();
    runHooks(FramePhase::AfterFrame);
    forEachLive(kAfterFrameList, [this](Component& c) {
        guarded("onAfterFrame", &c, [&c] { c.onAfterFrame(); });
    });
    runHooks(FramePhase::Render);
    endOfFrame();
    // Raised last, so everything in a frame sees the same number.
    ++time.frameNumber;
}

void Engine::endOfFrame() {
    for (auto& [at, ref] : delayedDestroys_)
        if (Object* o = ref.get(); o && time.time + kTimeEpsilon >= at) destroy(o);
    // Uses the same test as the loop above, so what was just queued is dropped here, along with
    // entries whose object is already gone.
    std::erase_if(delayedDestroys_, [this](const auto& d) {
        return !d.second || time.time + kTimeEpsilon >= d.first;
    });

    for (Component* c : componentDestroyQueue_) {
        if (!c->life_->alive) continue;
        if (c->enabledCalled_) guarded("onDisabled", c, [c] { c->onDisabled(); });
        if (c->created_) guarded("onDestroyed", c, [c] { c->onDestroyed(); });
        c->life_->alive = false;
        unlist(*c);
        Object& owner = *c->object_;
        // Makes cached lookups, such as the collider's for its rigid body, search again instead of
        // keeping a pointer to the freed component.
        ++owner.componentsVersion_;
        std::erase_if(owner.components_, [c](const auto& p) { return p.get() == c; });  // frees c
    }
    componentDestroyQueue_.clear();

    // onDestroyed may destroy more; drain until quiet.
    while (!destroyQueue_.empty()) {
        // Taken out first, so that requests from callbacks land in a fresh queue and do not
        // disturb this walk.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (Object* o : queue) destroyNow(*o);
    }

    if (pendingScene_) {
        SceneTarget target = std::move(*pendingScene_);
        // Cleared before loading, so a scene requested by the new one's callbacks stands for the
        // next frame.
        pendingScene_.reset();
        if (!performSceneLoad(target, true)) ++failedSceneLoads_;
    }

    compactLists();
}

// ---- scenes ----

void Engine::queueScene(const std::string& nameOrFile) { pendingScene_ = nameOrFile; }

// A later request in the same frame replaces an earlier one, whichever form it has.
void Engine::queueScene(int buildIndex) { pendingScene_ = buildIndex; }

// Text that is a number to its last character is taken as a build index: "3" is, "3a" is not. Then
// a name in the build list is tried, and last a file on disk, whose index stays -1 unless the list
// holds that file.
std::optional<SceneInfo> Engine::resolveScene(const std::string& target) const {
    int index = -1;
    auto [end, ec] = std::from_chars(target.data(), target.data() + target.size(), index);
    if (ec == std::errc() && end == target.data() + target.size()) return resolveScene(index);
    for (const auto& s : buildList_)
        if (!s.file.empty() && s.name == target) return s;
    if (resources::fileExists(target)) {
        SceneInfo info{loader::sceneNameOfFile(target), -1, target};
        for (const auto& s : buildList_)
            if (resources::sameFile(s.file, target)) info.buildIndex = s.buildIndex;
        return info;
    }
    return std::nullopt;
}

std::optional<SceneInfo> Engine::resolveScene(int buildIndex) const {
    if (!hasBuildIndex(buildIndex)) return std::nullopt;
    return buildList_[buildIndex];
}

bool Engine::loadSceneNow(const std::string& target) { return performSceneLoad(target, false); }

bool Engine::loadSceneNow(int buildIndex) { return performSceneLoad(buildIndex, false); }

// The target is resolved and parsed before anything is destroyed, so a failed load leaves the
// running scene as it was.
bool Engine::performSceneLoad(const SceneTarget& target, bool deferred) {
    auto info = std::visit([this](const auto& t) { return resolveScene(t); }, target);
    // Only the error lines spell the target out.
    auto named = [&target] {
        const int* index = std::get_if<int>(&target);
        return index ? std::to_string(*index) : std::get<std::string>(target);
    };
    if (!info) {
        lastSceneLoadError_ = "no such scene in the build list or on disk";
        log::error("cannot load scene '{}': {}", named(), lastSceneLoadError_);
        return false;
    }
    std::string error;
    auto parsed = loader::parseSceneFile(info->file, error);
    if (!parsed) {
        lastSceneLoadError_ = error;
        log::error("cannot load scene '{}': {}", named(), error);
        return false;
    }
    // Everything but the survivors goes, at once: the new scene must not meet the old one.
    auto roots = roots_;
    for (Object* r : roots)
        if (!r->keptAcrossLoads_) destroyNow(*r);
    compactLists();
    // The queue holds plain pointers, some perhaps to objects the compaction has just freed, so it
    // is emptied before anything reads it.
    destroyQueue_.clear();
    delayedDestroys_.clear();
    // Set before building, so that code run by the build already sees the new scene as the active
    // one.
    active_ = *info;
    // A new scene runs at normal speed: a pause or a slow move ends with the scene it was in.
    time.timeScale = 1;
    loader::buildScene(*this, *parsed);
    log::info("scene {} loaded", active_.name);
    runHooks(FramePhase::SceneLoaded);
    (void)deferred;
    return true;
}

}  // namespace zb
