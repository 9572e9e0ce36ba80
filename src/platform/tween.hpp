// Tweens of float properties over game time with named easings: panels that slide, pop-ups that
// bounce down.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/lifetime.hpp"
#include "platform/object.hpp"

namespace zb {

enum class Easing {
    Linear,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInQuart,
    EaseOutQuart,
    EaseInOutQuart,
    EaseInQuint,
    EaseOutQuint,
    EaseInOutQuint,
    EaseInSine,
    EaseOutSine,
    EaseInOutSine,
    EaseInExpo,
    EaseOutExpo,
    EaseInOutExpo,
    EaseInCirc,
    EaseOutCirc,
    EaseInOutCirc,
    EaseInBack,
    EaseOutBack,
    EaseInOutBack,
    EaseInBounce,
    EaseOutBounce,
    EaseInOutBounce,
    EaseInElastic,
    EaseOutElastic,
    EaseInOutElastic,
};

// The eased fraction at progress t: 0 at t <= 0, exactly 1 at t >= 1 (back and elastic curves
// overshoot in between).
float Ease(Easing easing, float t);
// Names as data files write them: "linear", "easeOutBounce", "easeInOutQuad"...
std::optional<Easing> EasingFromName(std::string_view name);
std::string_view EasingName(Easing easing);

struct TweenParams {
    // Read once when the tween starts, after its delay, so a tween queued behind another one
    // starts from wherever the first left the property.
    std::function<float()> get;
    std::function<void(float)> set;
    float to = 0;
    float time = 1;   // seconds
    float delay = 0;  // seconds
    // A quick start that settles softly: what sliding panels want when nobody names a curve.
    Easing easing = Easing::EaseOutExpo;
    // Game time stops at time scale 0; a tween that must run in a paused game opts out.
    bool ignoreTimeScale = false;
    LifeToken token;
    std::function<void()> onComplete;
    // Tweens with the same non-null key and channel replace each other: tapping a window's
    // toggle twice turns it round instead of having two tweens fight over its position.
    const void* key = nullptr;
    int channel = 0;
};

class TweenRunner {
  public:
    using Id = std::uint64_t;

    Id start(TweenParams spec);
    // Stops a tween where it is, without its on-complete callback. False when it is not running.
    bool cancel(Id id);
    void cancelKey(const void* key, int channel);
    bool running(Id id) const;
    std::size_t size() const;
    void clear();

    // Once per frame, with the scaled and the unscaled frame time.
    void update(float scaledDt, float unscaledDt);

  private:
    struct Entry {
        Id id;
        TweenParams spec;
        float delayLeft;
        float elapsed = 0;
        float from = 0;
        bool started = false;
        bool dead = false;
    };
    Entry* find(Id id);
    const Entry* find(Id id) const;

    std::vector<Entry> tweens_;
    std::vector<Entry> added_;  // started from a callback during update()
    bool updating_ = false;
    Id nextId_ = 1;
};

class Engine;

// Engine wiring: a TweenRunner service, advanced each frame after onFrame and the routines, with
// the frame's scaled and unscaled time.
std::shared_ptr<TweenRunner> installTweens(Engine& engine);

// Moves a scene object's local x or y to a value; the start is wherever it is when the delay has
// run out. A new move of the same axis of the same object takes over from the old one, and a
// destroyed object's move stops silently. Returns 0 (and logs) when no runner is installed.
struct Tween {
    static TweenRunner::Id MoveX(Object& object, float to, float time,
                                 Easing easing = Easing::EaseOutExpo, float delay = 0);
    static TweenRunner::Id MoveY(Object& object, float to, float time,
                                 Easing easing = Easing::EaseOutExpo, float delay = 0);
    // Easing by its data-file name; an unknown name is logged and moves linearly.
    static TweenRunner::Id MoveX(Object& object, float to, float time, std::string_view easing,
                                 float delay = 0);
    static TweenRunner::Id MoveY(Object& object, float to, float time, std::string_view easing,
                                 float delay = 0);

    enum class Axis { X, Y };
    // The general form: `options` gives easing, delay, on-complete, time-scale handling; its
    // get, set, to, time, token and key are filled in here.
    static TweenRunner::Id move(Object& object, Axis axis, float to, float time,
                                TweenParams options);
};

}  // namespace zb
