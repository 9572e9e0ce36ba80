// What the three score pop-up faders share: the rise of the object and the colour blend.
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/tween.hpp"

namespace zb::popup {

inline constexpr float kRise = 100;  // units the pop-up climbs

// Moves the object up by kRise over `riseTime` seconds of game time, easing out like the
// engine's default slide.
class Rise {
  public:
    void begin(const Transform& t, float riseTime) {
        startY_ = t.localPosition.y;
        riseTime_ = riseTime;
        elapsed_ = 0;
    }
    void step(Transform& t, float dt) {
        if (elapsed_ >= riseTime_) return;
        elapsed_ += dt;
        float k = riseTime_ > 0 ? Ease(Easing::EaseOutExpo, elapsed_ / riseTime_) : 1;
        t.localPosition.y = startY_ + kRise * k;
    }

  private:
    float startY_ = 0, riseTime_ = 0, elapsed_ = 0;
};

inline Color Blend(Color a, Color b, float t) {
    t = Clamp(t, 0, 1);
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// The per-frame fade: display colour from t, then t advances by dt / duration until it is 1.
template <class Display>
void Fade(Display& display, Color a, Color b, float& t, float duration, float dt) {
    display.color = Blend(a, b, t);
    if (t < 1) t += dt / duration;
}

// At creation: colour A is the display's colour made opaque, colour B the same made clear.
template <class Display>
void Prepare(Display& display, Color& a, Color& b) {
    a = display.color;
    a.a = 1;
    b = a;
    b.a = 0;
    display.color = a;
}

}  // namespace zb::popup
