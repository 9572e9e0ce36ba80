/*
 * Runs float tweens: start() queues a spec, and update() advances the live ones once per frame,
 * passing the eased value to the spec's setter until the end value is reached. Stopping a tween
 * only flags it dead; the entry is removed later, so callbacks may start and cancel tweens while
 * the list is being walked. Tween::move() builds specs for an object's local x or y on top of the
 * runner that installTweens() registered with the engine. Easing names and curves are looked up
 * separately, by a table and a switch.
 */
#include "platform/tween.hpp"

#include <tweeny/easing.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/math.hpp"

namespace zb {

namespace {

struct NamedEasing {
    Easing easing;
    std::string_view name;
};

// Serves both lookups, name to easing and back, by a linear search. The order is free because each
// row carries its own enum value. A new easing needs a row here and a case in curve().
constexpr std::array kNames{
    NamedEasing{Easing::Linear, "linear"},
    NamedEasing{Easing::EaseInQuad, "easeInQuad"},
    NamedEasing{Easing::EaseOutQuad, "easeOutQuad"},
    NamedEasing{Easing::EaseInOutQuad, "easeInOutQuad"},
    NamedEasing{Easing::EaseInCubic, "easeInCubic"},
    NamedEasing{Easing::EaseOutCubic, "easeOutCubic"},
    NamedEasing{Easing::EaseInOutCubic, "easeInOutCubic"},
    NamedEasing{Easing::EaseInQuart, "easeInQuart"},
    NamedEasing{Easing::EaseOutQuart, "easeOutQuart"},
    NamedEasing{Easing::EaseInOutQuart, "easeInOutQuart"},
    NamedEasing{Easing::EaseInQuint, "easeInQuint"},
    NamedEasing{Easing::EaseOutQuint, "easeOutQuint"},
    NamedEasing{Easing::EaseInOutQuint, "easeInOutQuint"},
    NamedEasing{Easing::EaseInSine, "easeInSine"},
    NamedEasing{Easing::EaseOutSine, "easeOutSine"},
    NamedEasing{Easing::EaseInOutSine, "easeInOutSine"},
    NamedEasing{Easing::EaseInExpo, "easeInExpo"},
    NamedEasing{Easing::EaseOutExpo, "easeOutExpo"},
    NamedEasing{Easing::EaseInOutExpo, "easeInOutExpo"},
    NamedEasing{Easing::EaseInCirc, "easeInCirc"},
    NamedEasing{Easing::EaseOutCirc, "easeOutCirc"},
    NamedEasing{Easing::EaseInOutCirc, "easeInOutCirc"},
    NamedEasing{Easing::EaseInBack, "easeInBack"},
    NamedEasing{Easing::EaseOutBack, "easeOutBack"},
    NamedEasing{Easing::EaseInOutBack, "easeInOutBack"},
    NamedEasing{Easing::EaseInBounce, "easeInBounce"},
    NamedEasing{Easing::EaseOutBounce, "easeOutBounce"},
    NamedEasing{Easing::EaseInOutBounce, "easeInOutBounce"},
    NamedEasing{Easing::EaseInElastic, "easeInElastic"},
    NamedEasing{Easing::EaseOutElastic, "easeOutElastic"},
    NamedEasing{Easing::EaseInOutElastic, "easeInOutElastic"},
};

// tweeny's curves are only evaluated from 0 to 1 here: some of them (the bounce-in family)
// mishandle a non-zero start value, and scaling the fraction ourselves sidesteps that.
float curve(Easing e, float t) {
    using E = tweeny::easing;
    // No default label, so a compiler that warns about unhandled enum values can point at a
    // forgotten easing; such a value falls through to the linear result below.
    switch (e) {
        case Easing::Linear:
            return E::linear.run(t, 0.f, 1.f);
        case Easing::EaseInQuad:
            return E::quadraticIn.run(t, 0.f, 1.f);
        case Easing::EaseOutQuad:
            return E::quadraticOut.run(t, 0.f, 1.f);
        case Easing::EaseInOutQuad:
            return E::quadraticInOut.run(t, 0.f, 1.f);
        case Easing::EaseInCubic:
            return E::cubicIn.run(t, 0.f, 1.f);
        case Easing::EaseOutCubic:
            return E::cubicOut.run(t, 0.f, 1.f);
        case Easing::EaseInOutCubic:
            return E::cubicInOut.run(t, 0.f, 1.f);
        case Easing::EaseInQuart:
            return E::quarticIn.run(t, 0.f, 1.f);
        case Easing::EaseOutQuart:
            return E::quarticOut.run(t, 0.f, 1.f);
        case Easing::EaseInOutQuart:
            return E::quarticInOut.run(t, 0.f, 1.f);
        case Easing::EaseInQuint:
            return E::quinticIn.run(t, 0.f, 1.f);
        case Easing::EaseOutQuint:
            return E::quinticOut.run(t, 0.f, 1.f);
        case Easing::EaseInOutQuint:
            return E::quinticInOut.run(t, 0.f, 1.f);
        case Easing::EaseInSine:
            return E::sinusoidalIn.run(t, 0.f, 1.f);
        case Easing::EaseOutSine:
            return E::sinusoidalOut.run(t, 0.f, 1.f);
        case Easing::EaseInOutSine:
            return E::sinusoidalInOut.run(t, 0.f, 1.f);
        case Easing::EaseInExpo:
            return E::exponentialIn.run(t, 0.f, 1.f);
        case Easing::EaseOutExpo:
            return E::exponentialOut.run(t, 0.f, 1.f);
        case Easing::EaseInOutExpo:
            return E::exponentialInOut.run(t, 0.f, 1.f);
        case Easing::EaseInCirc:
            return E::circularIn.run(t, 0.f, 1.f);
        case Easing::EaseOutCirc:
            return E::circularOut.run(t, 0.f, 1.f);
        case Easing::EaseInOutCirc:
            return E::circularInOut.run(t, 0.f, 1.f);
        case Easing::EaseInBack:
            return E::backIn.run(t, 0.f, 1.f);
        case Easing::EaseOutBack:
            return E::backOut.run(t, 0.f, 1.f);
        case Easing::EaseInOutBack:
            return E::backInOut.run(t, 0.f, 1.f);
        case Easing::EaseInBounce:
            return E::bounceIn.run(t, 0.f, 1.f);
        case Easing::EaseOutBounce:
            return E::bounceOut.run(t, 0.f, 1.f);
        case Easing::EaseInOutBounce:
            return E::bounceInOut.run(t, 0.f, 1.f);
        case Easing::EaseInElastic:
            return E::elasticIn.run(t, 0.f, 1.f);
        case Easing::EaseOutElastic:
            return E::elasticOut.run(t, 0.f, 1.f);
        case Easing::EaseInOutElastic:
            return E::elasticInOut.run(t, 0.f, 1.f);
    }
    return t;
}

}  // namespace

float Ease(Easing easing, float t) {
    // The exponential curves never quite reach their ends; the ends are exact here.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return curve(easing, t);
}

// The match is exact and case-sensitive: "easeInQuad" is found, "EaseInQuad" gives nullopt.
std::optional<Easing> EasingFromName(std::string_view name) {
    for (const auto& n : kNames)
        if (n.name == name) return n.easing;
    return std::nullopt;
}

std::string_view EasingName(Easing easing) {
    for (const auto& n : kNames)
        if (n.easing == easing) return n.name;
    return {};
}

// Returns an id from 1 upwards, which leaves 0 free to mean "no tween". The property isn't touched
// here; the first step comes with an update(). A tween started from a callback waits in added_ and
// takes its first step in the update() after the current one.
TweenRunner::Id TweenRunner::start(TweenParams spec) {
    // The older tween stops at once, even when the new one has a delay, so the property rests
    // where it is until that delay is over.
    if (spec.key) cancelKey(spec.key, spec.channel);
    Entry e{nextId_++, std::move(spec), 0};
    // A negative delay counts as none.
    e.delayLeft = std::max(0.f, e.spec.delay);
    Id id = e.id;
    (updating_ ? added_ : tweens_).push_back(std::move(e));
    return id;
}

// Looks in both lists, so an id handed out during update() can be cancelled or queried straight
// away. Dead entries count as absent. The pointer holds only until either vector changes.
TweenRunner::Entry* TweenRunner::find(Id id) {
    for (auto* list : {&tweens_, &added_})
        for (auto& e : *list)
            if (e.id == id && !e.dead) return &e;
    return nullptr;
}

const TweenRunner::Entry* TweenRunner::find(Id id) const {
    // The cast is sound because the other overload changes nothing, and the result goes out as a
    // pointer to const.
    return const_cast<TweenRunner*>(this)->find(id);
}

// Flags instead of erasing: a callback may cancel any tween, its own included, while update()
// holds a reference into the vector.
bool TweenRunner::cancel(Id id) {
    Entry* e = find(id);
    if (!e) return false;
    e->dead = true;
    return true;
}

// A null key would match the keyless tweens on that channel, which is why start() calls this only
// with a key set.
void TweenRunner::cancelKey(const void* key, int channel) {
    for (auto* list : {&tweens_, &added_})
        for (auto& e : *list)
            if (e.spec.key == key && e.spec.channel == channel) e.dead = true;
}

// True during the delay as well, before the first value has been set.
bool TweenRunner::running(Id id) const {
    return find(id) != nullptr;
}

std::size_t TweenRunner::size() const {
    std::size_t n = 0;
    for (const auto* list : {&tweens_, &added_})
        n += std::count_if(list->begin(), list->end(), [](const Entry& e) { return !e.dead; });
    return n;
}

void TweenRunner::clear() {
    for (auto* list : {&tweens_, &added_})
        for (auto& e : *list) e.dead = true;
    // Inside update() the vectors must stay as they are, since the loop is still using an entry;
    // the flagged ones are dropped when it ends.
    if (!updating_) {
        tweens_.clear();
        added_.clear();
    }
}

// Walks the tweens in the order they joined. A callback that cancels a later tween stops it within
// this same pass, while an earlier one has already had its step.
void TweenRunner::update(float scaledDt, float unscaledDt) {
    updating_ = true;
    // Index loop: callbacks may start tweens (they go to added_) but never grow tweens_.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].dead) continue;
        // Checked before any of the tween's callbacks run, because getters and setters such as
        // those from move() hold a bare pointer to the object.
        if (tweens_[i].spec.token.expired()) {
            tweens_[i].dead = true;
            continue;
        }
        Entry& e = tweens_[i];
        // The chosen clock drives the delay too: at time scale 0 an ordinary tween doesn't even
        // count its delay down.
        float dt = e.spec.ignoreTimeScale ? unscaledDt : scaledDt;
        if (e.delayLeft > 0) {
            // With 0.01 s of delay left and a 0.016 s frame, delayLeft becomes -0.006 and the
            // tween advances by the remaining 0.006 s, so delays aren't rounded up to whole
            // frames.
            e.delayLeft -= dt;
            if (e.delayLeft > 0) continue;
            dt = -e.delayLeft;  // the part of this frame after the delay ran out
            e.delayLeft = 0;
        }
        if (!e.started) {
            e.started = true;
            // Without a getter the tween starts from 0.
            if (e.spec.get) e.from = e.spec.get();
        }
        e.elapsed += dt;
        // A time of zero or less finishes on the first step. With time 2, elapsed 0.5 and a linear
        // tween from 10 to 30, t is 0.25 and the setter gets 15.
        float t = e.spec.time > 0 ? e.elapsed / e.spec.time : 1.f;
        bool done = t >= 1;
        // The last step passes `to` itself, so no rounding error remains in the property.
        if (e.spec.set)
            e.spec.set(done ? e.spec.to : Lerp(e.from, e.spec.to, Ease(e.spec.easing, t)));
        if (done) {
            // Flagged before the callback, so running() already says false inside it.
            e.dead = true;
            // Moved out first: the callback may start tweens or cancel this one.
            auto onComplete = std::move(e.spec.onComplete);
            if (onComplete) onComplete();
        }
    }
    updating_ = false;
    // Dead entries go first, then the tweens started during the walk join at the back, except
    // those cancelled before it ended.
    std::erase_if(tweens_, [](const Entry& e) { return e.dead; });
    for (auto& e : added_)
        if (!e.dead) tweens_.push_back(std::move(e));
    added_.clear();
}

std::shared_ptr<TweenRunner> installTweens(Engine& engine) {
    auto runner = std::make_shared<TweenRunner>();
    engine.setService<TweenRunner>(runner);
    // The hook keeps a bare pointer to the runner and a reference to the engine, so both must
    // outlive it.
    engine.addHook(FramePhase::AfterFrame, [&engine, r = runner.get()] {
        r->update(engine.time.delta, engine.time.realDelta);
    });
    return runner;
}

TweenRunner::Id Tween::move(Object& object, Axis axis, float to, float time,
                            TweenParams options) {
    TweenRunner* runner = object.engine().service<TweenRunner>();
    if (!runner) {
        log::error("Tween: no tween runner in this engine; {} stays where it is", object.name);
        return 0;
    }
    Object* o = &object;  // only touched while the token says the object lives
    bool x = axis == Axis::X;
    options.get = [o, x] {
        return x ? o->transform.localPosition.x : o->transform.localPosition.y;
    };
    // Writes one coordinate and leaves the other alone, so an x and a y move can run on the same
    // object together.
    options.set = [o, x](float v) {
        (x ? o->transform.localPosition.x : o->transform.localPosition.y) = v;
    };
    options.to = to;
    options.time = time;
    options.token = LifeToken(object);
    // The object's address and the axis identify the move: a second x move replaces the first,
    // while a y move has its own channel.
    options.key = o;
    options.channel = x ? 0 : 1;
    return runner->start(std::move(options));
}

namespace {

TweenParams withEasing(Easing easing, float delay) {
    TweenParams s;
    s.easing = easing;
    s.delay = delay;
    return s;
}

// Falls back to a linear move so that a misspelt name in a data file still brings the object to
// its target.
Easing easingNamed(std::string_view name) {
    if (auto e = EasingFromName(name)) return *e;
    log::error("Tween: unknown easing \"{}\"; moving linearly", name);
    return Easing::Linear;
}

}  // namespace

// These short forms leave onComplete empty and follow scaled time; a move that needs a callback or
// must run while paused goes through move().
TweenRunner::Id Tween::MoveX(Object& o, float to, float time, Easing easing, float delay) {
    return move(o, Axis::X, to, time, withEasing(easing, delay));
}
TweenRunner::Id Tween::MoveY(Object& o, float to, float time, Easing easing, float delay) {
    return move(o, Axis::Y, to, time, withEasing(easing, delay));
}
TweenRunner::Id Tween::MoveX(Object& o, float to, float time, std::string_view easing,
                             float delay) {
    return move(o, Axis::X, to, time, withEasing(easingNamed(easing), delay));
}
TweenRunner::Id Tween::MoveY(Object& o, float to, float time, std::string_view easing,
                             float delay) {
    return move(o, Axis::Y, to, time, withEasing(easingNamed(easing), delay));
}

}  // namespace zb
