/*
 * Poses the parts of a figure from keyframed clips and moves it from state to state. On creation
 * the rig is built, the clip set loaded and the parts bound with their rest pose; from then on
 * onFrame advances the time, applies the pose, sends the events crossed and last follows `next` or
 * a transition through Play. Files are parsed through caches shared by all Animators. Layouts hold
 * plain pointers into parts_ and the clip set, so forgetLayouts has to run whenever either
 * changes.
 */
#include "platform/animator.hpp"

#include <functional>
#include <nlohmann/json.hpp>

#include "platform/engine.hpp"
#include "platform/json_depth.hpp"
#include "platform/log.hpp"
#include "platform/registry.hpp"
#include "platform/resources.hpp"
#include "platform/sprite_renderer.hpp"

namespace zb {

namespace {

// Depth between two neighbouring draw orders of a rig: small, so a whole figure stays within a
// few units of its object's depth, yet far above float noise.
constexpr float kOrderDepth = 0.01f;

// "Borvik" with ".anim.json" becomes <root>/clips/Borvik.anim.json, while a name ending in ".json"
// is resolved as a path and ext is ignored.
std::string clipFile(const std::string& nameOrPath, const char* ext) {
    if (nameOrPath.size() > 5 && nameOrPath.ends_with(".json"))
        return resources::resolve(nameOrPath);
    return resources::root() + "/clips/" + nameOrPath + ext;
}

template <class T, class Parse>
std::shared_ptr<const T> loadCached(const std::string& nameOrPath, const char* ext, Parse parse) {
    // Each file type T has a cache of its own, keyed by the full file name, so a short name and a
    // path that lead to the same string share one entry.
    static std::map<std::string, std::shared_ptr<const T>> cache;
    std::string file = clipFile(nameOrPath, ext);
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    std::shared_ptr<const T> result;
    if (auto read = resources::readFile(file); !read.bytes) {
        log::error("Animation file {} {}", file, read.error);
    } else if (auto text = read.bytes) {
        std::string error;
        // Depth is checked on the raw text before the parser sees it; text nested too deeply is
        // then reported just like invalid JSON. The false passed to parse makes it return a
        // discarded value instead of throwing.
        const bool tooDeep = !jsonDepthError(*text).empty();
        auto j = tooDeep ? nlohmann::json(nlohmann::json::value_t::discarded)
                         : nlohmann::json::parse(*text, nullptr, false);
        if (j.is_discarded()) {
            log::error("Animation file {} is not valid JSON", file);
        } else if (auto parsed = parse(j, file, error)) {
            result = std::make_shared<const T>(std::move(*parsed));
        } else {
            log::error("Animation file {}", error);
        }
    }
    // A failure is stored as null too, so a bad file is read and logged once and later calls get
    // null silently.
    cache[file] = result;
    return result;
}

// Direct children are tried before anything deeper, but below them the search goes down one child
// at a time: with children A and B, A/C/x is found before B/x. A destroyed object is not returned,
// though its children are still searched.
Object* findDescendant(const Object& root, std::string_view name) {
    for (Object* c : root.children()) {
        if (c->name == name && !c->isDestroyed()) return c;
    }
    for (Object* c : root.children()) {
        if (Object* found = findDescendant(*c, name)) return found;
    }
    return nullptr;
}

// Cut-out sprites turn about their SVG origin; read once per sprite from its file.
Vec2 spritePivot(const std::string& sprite) {
    static std::map<std::string, Vec2, std::less<>> cache;
    if (auto it = cache.find(sprite); it != cache.end()) return it->second;
    // The centre stays in use when there is no SVG file for the sprite or its text yields no
    // pivot.
    Vec2 pivot{0.5f, 0.5f};
    if (auto text = resources::readText(resources::root() + "/Resources/" + sprite + ".svg"))
        pivot = anim::svgPivot(*text).value_or(pivot);
    cache[sprite] = pivot;
    return pivot;
}

}  // namespace

void showSpriteOn(Object& o, const std::string& sprite) {
    if (auto* r = o.component<SpriteRenderer>()) {
        r->SetSprite(sprite);
        r->pivot = spritePivot(sprite);
    }
}

std::shared_ptr<const anim::ClipSet> Animator::loadClipSet(const std::string& nameOrPath) {
    return loadCached<anim::ClipSet>(nameOrPath, ".anim.json", anim::parseClipSet);
}

std::shared_ptr<const anim::Rig> Animator::loadRig(const std::string& nameOrPath) {
    return loadCached<anim::Rig>(nameOrPath, ".rig.json", anim::parseRig);
}

std::shared_ptr<const anim::SpriteClipSet> loadSpriteClipSet(const std::string& nameOrPath) {
    return loadCached<anim::SpriteClipSet>(nameOrPath, ".sprites.json", anim::parseSpriteClipSet);
}

// The order matters: bindParts looks up the clips' part names among the objects and records their
// transforms as rest pose, so the rig's parts must exist and the clips be loaded by then. A set
// given earlier through setClips wins over the controller file.
void Animator::onCreate() {
    if (!rig.empty()) {
        if (auto r = loadRig(rig)) buildRig(*r);
    }
    if (!clips_ && !controller.empty()) clips_ = loadClipSet(controller);
    bindParts();
}

void Animator::onFirstFrame() {
    // Play sets played_ even when it fails, so an earlier request for a state, known or not, keeps
    // the default from starting.
    if (!played_ && clips_ && !clips_->defaultState.empty()) Play(clips_->defaultState);
}

void Animator::setClips(std::shared_ptr<const anim::ClipSet> clips) {
    clips_ = std::move(clips);
    // clip_ points into the set just released, so it must not outlive it. Before onCreate has run,
    // binding is left to onCreate.
    clip_ = nullptr;
    forgetLayouts();
    state_.clear();
    if (bound_) bindParts();
}

void Animator::buildRig(const anim::Rig& r) {
    forgetLayouts();
    std::map<std::string, std::pair<Object*, float>, std::less<>> made;  // object, depth
    for (const anim::RigPart& rp : r.parts) {
        Object* parent = &object();
        float parentDepth = 0;
        // Relies on parents standing before their children in the list; at throws for a parent not
        // made yet.
        if (!rp.parent.empty()) std::tie(parent, parentDepth) = made.at(rp.parent);
        // Depth is reckoned for the whole figure, not per parent, so orders compare across
        // branches. Order 60 gives -0.60; a child of it with order 55 gets -0.55, hence a local z
        // of +0.05, which puts it behind its parent. A grouping node without an order takes its
        // parent's depth and adds nothing.
        float depth = rp.sprite.empty() && rp.order == 0 ? parentDepth : -rp.order * kOrderDepth;
        Object* o = nullptr;
        if (Transform* existing = parent->transform.find(rp.name)) {
            // A part already in the scene keeps its own transform, layer and active flag; only the
            // rig's sprite and colour are applied to it.
            o = &existing->object();
        } else {
            o = &engine().CreateObject(rp.name, parent);
            o->layer = object().layer;  // a figure on the HUD layer is drawn by the GUI camera
            o->transform.localPosition = {rp.pos.x, rp.pos.y, depth - parentDepth};
            o->transform.localRotation = Quat::fromAngles(0, 0, rp.rot);
            o->transform.localScale = {rp.scale.x, rp.scale.y, 1};
            if (!rp.sprite.empty()) o->attach<SpriteRenderer>();
            if (!rp.active) o->setLive(false);
        }
        made[rp.name] = {o, depth};
        Part& p = parts_[rp.name];
        p.object = o;
        // A rest sprite set here also stops bindParts from taking the renderer's picture and
        // colour as the rest look.
        p.restSprite = rp.sprite;
        p.restColor = rp.color;
        if (!rp.sprite.empty()) showSprite(p, rp.sprite);
        if (rp.color != Color{}) showColor(p, rp.color);
    }
}

void Animator::bindParts() {
    bound_ = true;
    forgetLayouts();
    auto bind = [&](const std::string& name) {
        Part& p = parts_[name];
        if (!p.object) {
            Object* o = name.empty() ? &object() : findDescendant(object(), name);
            if (!o) {
                log::error("Animator on {}: no part named {}", object().path(), name);
                // Indexing parts_ made an entry; it is removed again so that an unknown name
                // leaves no part without an object behind.
                parts_.erase(name);
                return;
            }
            p.object = o;
        }
        p.restPosition = p.object->transform.localPosition;
        p.restRotation = p.object->transform.localRotation;
        p.restScale = p.object->transform.localScale;
        p.restActive = p.object->liveSelf();
        // A part placed in a scene rests with the picture it was given there.
        if (auto* r = p.object->component<SpriteRenderer>(); r && p.restSprite.empty()) {
            p.restSprite = p.sprite = r->sprite;
            p.restColor = p.color = r->color;
        }
    };
    // Names are gathered first because bind adds to and erases from parts_, which must not happen
    // while looping over it. A name used by several states may be listed more than once.
    std::vector<std::string> names;
    for (const auto& [name, p] : parts_) names.push_back(name);
    if (clips_) {
        for (const auto& [state, clip] : clips_->states)
            for (const std::string& name : clip.parts())
                if (!parts_.count(name)) names.push_back(name);
    }
    for (const std::string& name : names) bind(name);
}

Animator::Part* Animator::findPart(std::string_view name) {
    auto it = parts_.find(name);
    return it == parts_.end() || !it->second.object ? nullptr : &it->second;
}

const Animator::Part* Animator::findPart(std::string_view name) const {
    auto it = parts_.find(name);
    return it == parts_.end() || !it->second.object ? nullptr : &it->second;
}

Object* Animator::part(std::string_view name) const {
    const Part* p = findPart(name);
    return p ? p->object.get() : nullptr;
}

std::string Animator::partSprite(std::string_view name) const {
    const Part* p = findPart(name);
    return p ? p->sprite : std::string();
}

Color Animator::partColor(std::string_view name) const {
    const Part* p = findPart(name);
    return p ? p->color : Color{};
}

void Animator::showSprite(Part& p, const std::string& sprite) {
    // Compares with the Animator's own record, not the renderer: a picture set there by other code
    // stays until a different sprite is asked for.
    if (p.sprite == sprite) return;
    p.sprite = sprite;
    if (Object* o = p.object.get()) showSpriteOn(*o, sprite);
}

void Animator::showColor(Part& p, Color c) {
    if (p.color == c) return;
    p.color = c;
    if (Object* o = p.object.get())
        if (auto* r = o->component<SpriteRenderer>()) r->color = c;
}

void Animator::resetToRest() {
    for (auto& [name, p] : parts_) {
        Object* o = p.object.get();
        if (!o) continue;
        o->transform.localPosition = p.restPosition;
        o->transform.localRotation = p.restRotation;
        o->transform.localScale = p.restScale;
        if (o->liveSelf() != p.restActive) o->setLive(p.restActive);
        if (!p.restSprite.empty()) showSprite(p, p.restSprite);
        // A colour is put back only if a clip has set one since the last rest, so a tint given to
        // the renderer by other code survives a change of state.
        if (p.colored) {
            showColor(p, p.restColor);
            p.colored = false;
        }
    }
}

void Animator::forgetLayouts() {
    laidOut_.clear();
    current_ = nullptr;
}

const Animator::LaidOut& Animator::layOut(const anim::Clip& clip) {
    for (const LaidOut& l : laidOut_)
        if (l.clip == &clip) return l;
    // Adding an entry may move the older ones, so a pointer into laidOut_ holds only until the
    // next new clip; applyPose replaces current_ with the reference returned here. The Part
    // pointers stay good, since map entries do not move on insertion.
    LaidOut& l = laidOut_.emplace_back();
    l.clip = &clip;
    l.layout = anim::layoutOf(clip);
    for (const std::string& name : l.layout.parts) {
        auto it = parts_.find(name);
        l.slotParts.push_back(it == parts_.end() ? nullptr : &it->second);
    }
    return l;
}

void Animator::applyPose() {
    if (!clip_) return;
    if (!current_ || current_->clip != clip_) current_ = &layOut(*clip_);
    // A clip that animates no part (a figure standing idle) has no pose to work out.
    if (current_->layout.parts.empty()) {
        poses_.clear();
        return;
    }
    // Fills poses_ in the order of layout.parts, which is also the order of slotParts, so one
    // index serves both.
    anim::samplePoses(*clip_, current_->layout, currentFrame(), poses_);
    for (size_t i = 0; i < poses_.size(); ++i) {
        const anim::PartPoseView& pose = poses_[i];
        Part* p = current_->slotParts[i];
        if (!p) continue;
        Object* o = p->object.get();
        if (!o) continue;
        // Built from the rest pose each time, never from the last frame, so nothing accumulates: a
        // rest y of 35 with an offset of 3 gives 38. The rest z is kept, and with it the drawing
        // order.
        o->transform.localPosition = p->restPosition + Vec3{pose.offset.x, pose.offset.y, 0};
        o->transform.localRotation = p->restRotation * p->turn(pose.rot);
        o->transform.localScale = {p->restScale.x * pose.scale.x, p->restScale.y * pose.scale.y,
                                   p->restScale.z};
        if (pose.active && o->liveSelf() != *pose.active) o->setLive(*pose.active);
        if (pose.sprite) showSprite(*p, *pose.sprite);
        if (pose.color) {
            p->colored = true;
            showColor(*p, *pose.color);
        }
    }
}

void Animator::Play(const std::string& state, bool restart) {
    played_ = true;
    if (!clips_) {
        log::error("Animator on {}: no clips to play {}", object().path(), state);
        return;
    }
    const anim::Clip* clip = clips_->find(state);
    if (!clip) {
        log::error("Animator on {}: no state named {}", object().path(), state);
        return;
    }
    if (clip == clip_ && !restart) return;
    // Counts restarts as well, which comparing clip_ alone would miss, so onFrame can tell that an
    // event handler started a state.
    ++generation_;
    clip_ = clip;
    state_ = state;
    time_ = 0;
    // Rest comes first because the new clip may leave alone parts that the old one moved; the pose
    // at frame 0 follows at once.
    resetToRest();
    applyPose();
}

float Animator::currentFrame() const {
    return clip_ ? anim::frameAt(*clip_, time_) : 0.f;
}

bool Animator::finished() const {
    return clip_ && !clip_->loop && time_ >= clip_->length();
}

void Animator::onFrame() {
    if (!clip_) return;
    double dt = static_cast<double>(engine().time.delta) * speed;
    // Playback stands still at a zero time scale or speed, and a negative speed does not play
    // backwards.
    if (dt <= 0) return;
    double from = time_;
    time_ += dt;
    // The pose is applied before the events go out, so handlers find the figure already at the new
    // time.
    applyPose();
    const anim::Clip* clip = clip_;
    const unsigned generation = generation_;
    if (!clip->events.empty()) {
        for (size_t i :
             anim::eventsCrossed(clip->events, clip->fps, clip->frames, clip->loop, from, time_)) {
            object().sendNamed(clip->events[i].name);
            // A handler that played another state (or destroyed us) ends this clip's events.
            if (generation != generation_ || !life()->alive) return;
        }
    }
    // Comes before the transitions, so a once clip with a `next` never gets to its atEnd ones.
    // Time beyond the end is dropped: a 0.5 s clip noticed at 0.52 s starts the next state from 0.
    if (!clip->loop && !clip->next.empty() && time_ >= clip->length()) {
        Play(clip->next);
        return;
    }
    if (clip->transitions.empty()) return;
    if (const std::string* to = transitionTarget()) Play(*to);
}

void Animator::writeFloat(std::string_view name, float value) {
    if (auto it = floats_.find(name); it != floats_.end())
        it->second = value;
    else
        floats_.emplace(std::string(name), value);
}

// Returns 0 for a parameter never set, whereas transitionTarget tells the two apart and skips it.
float Animator::readFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}

const std::string* Animator::transitionTarget() const {
    if (!clip_) return nullptr;
    for (const anim::Transition& t : clip_->transitions) {
        if (t.atEnd && (clip_->loop || time_ < clip_->length())) continue;
        auto it = floats_.find(t.param);
        if (it == floats_.end()) continue;  // not told yet: no grounds to leave the state
        // Both comparisons are strict: with `less` 600, a value of 599 matches and 600 does not.
        if (t.less ? it->second < t.value : it->second > t.value) return &t.to;
    }
    return nullptr;
}

}  // namespace zb

namespace {
// The variable exists for its initialiser, which registers the component at start-up. PlayMessage
// stands in for Play because a member pointer does not carry the default for restart.
[[maybe_unused]] const bool registered =
    zb::registerComponent<zb::Animator>("Animator", [](zb::FieldTable<zb::Animator>& f) {
        f.field("controller", &zb::Animator::controller)
            .field("rig", &zb::Animator::rig)
            .field("speed", &zb::Animator::speed)
            .message("Play", &zb::Animator::PlayMessage);
    });
}  // namespace
