// The few screen widgets the sign-in and leaderboard screens need: label, button, toggle,
// slider, text input and scroll area, placed like screen images and driven by touches.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/event.hpp"
#include "platform/object.hpp"
#include "platform/screen.hpp"

namespace zb {

class InputState;
class Camera;

// Callbacks owned by a component: a listener whose owner is destroyed is skipped and dropped,
// so a screen that goes away leaves no dangling handler behind.
template <class... Args>
using WidgetEvent = Event<Args...>;

// The object's position is the anchor (screen fractions) and its z the depth; `rect` is the
// widget's rectangle from the anchor, y up, and `fontSize` its text's size, both in layout
// pixels: those of a screen 720 pixels high, the height of the menus' world. On another screen
// they scale with its height, as the menus' panels do, so a widget keeps its place on them.
class Widget : public Component {
  public:
    static constexpr float kLayoutHeight = 720;
    static float layoutScale() {
        return Screen::height() > 0 ? float(Screen::height()) / kLayoutHeight : 1.0f;
    }

    Rect rect{0, 0, 200, 60};
    Color background{0.15f, 0.15f, 0.2f, 0.85f};
    Color textColor{1, 1, 1, 1};
    int fontSize = 28;
    std::string font;  // empty: the regular face
    bool interactable = true;

    virtual Rect screenRect() const {
        const float s = layoutScale();
        return ScreenRect{anchor(), {rect.x * s, rect.y * s, rect.width * s, rect.height * s}}.resolve(
            Screen::size());
    }
    // The text's size on this screen, in pixels.
    int screenFontSize() const { return std::max(1, int(float(fontSize) * layoutScale() + 0.5f)); }
    bool HitTest(Vec2 screenPoint) const { return screenRect().contains(screenPoint); }
    Vec2 anchor() const;
    float depth() const;

    // Touch handling, called by the Graphics service for the widget in front.
    virtual void pressed(Vec2) {}
    virtual void dragged(Vec2) {}
    virtual void released(Vec2, bool inside) { (void)inside; }
    // What to draw: a background and an optional text line.
    virtual std::string shownText() const { return {}; }
    virtual float fill() const { return 1; }  // fraction of the width to fill (sliders)

    void onCreate() override;
    void onDestroyed() override;
};

class Label : public Widget {
  public:
    std::string text;
    Label() { background.a = 0; }
    std::string shownText() const override { return text; }
};

class Button : public Widget {
  public:
    std::string text;
    WidgetEvent<> onClick;
    void released(Vec2, bool inside) override;
    std::string shownText() const override { return text; }
};

class Toggle : public Widget {
  public:
    std::string text;
    bool isOn = false;
    WidgetEvent<bool> onValueChanged;
    void SetIsOn(bool on);  // raises onValueChanged when it changes
    void released(Vec2, bool inside) override;
    std::string shownText() const override { return (isOn ? "[x] " : "[ ] ") + text; }
};

class Slider : public Widget {
  public:
    float minValue = 0, maxValue = 1;
    float value = 0;
    WidgetEvent<float> onValueChanged;
    void SetValue(float v);  // clamped; raises onValueChanged when it changes
    void pressed(Vec2 p) override { dragged(p); }
    void dragged(Vec2 p) override;
    float fill() const override;
};

// Text typed while focused (a touch on it focuses it and turns on SDL text input).
class InputField : public Widget {
  public:
    std::string text;
    bool password = false;   // shows one dot per character
    int characterLimit = 0;  // 0 = none
    bool focused = false;
    WidgetEvent<std::string> onEndEdit;
    void type(std::string_view utf8);
    void backspace();
    void pressed(Vec2) override;
    std::string shownText() const override;
};

// A scrolling area's position, 0..1 along its axis, moved by dragging across it.
//
// With `content` set it scrolls a world object: value 0 leaves the content where the scene put
// it, value 1 moves it `scrollRange` world units back along the axis (left or down). `view` is
// the visible window in world units; the area's screen rectangle is that window as the camera
// drawing the content shows it (so it scales with the picture), everything under the content is
// clipped to it, and the content glides to a value set by code. A release after a drag snaps to
// the nearest of `snapPoints` (a push of a few percent goes on to the next one that way).
class ScrollArea : public Widget {
  public:
    bool horizontal = true;
    float value = 0;
    float contentSize = 2000;  // pixels of content along the axis (without `content`)
    Ref<Object> content;
    Rect view;                 // world units
    float scrollRange = 0;     // world units the content travels from value 0 to 1
    std::vector<float> snapPoints;
    float glideRate = 14;      // 1/s: how fast the content follows a value set by code
    WidgetEvent<float> onValueChanged;

    void SetValue(float v);
    Rect screenRect() const override;
    void pressed(Vec2 p) override;
    void dragged(Vec2 p) override;
    void released(Vec2 p, bool inside) override;
    // Whether the area clips drawing and presses of objects under its content.
    bool clips() const { return content && view.width > 0 && view.height > 0; }
    bool dragging() const { return dragging_; }
    float shownValue() const { return shown_; }  // where the content stands now

    ScrollArea() { background.a = 0; }
    void onFirstFrame() override;
    void onAfterFrame() override;

  private:
    const Camera* contentCamera() const;
    void place();
    Vec2 last_;
    float pressValue_ = 0;
    float shown_ = 0;
    bool dragging_ = false;
    bool started_ = false;
    Vec3 origin_;
};

// Routes this frame's touches to the widget in front (press, drag, release) and keys to the
// focused text input. Installed by the Graphics service in the engine's input feed.
class WidgetInput {
  public:
    // Touches, then the frame's typed text for the focused field, then its editing keys.
    void update(const std::vector<Widget*>& widgets, const InputState& input);

  private:
    void text(const std::vector<Widget*>& widgets, std::string_view utf8);
    struct Held {
        int finger;
        Ref<Widget> widget;
    };
    std::vector<Held> held_;
};

}  // namespace zb
