/*
 * Holds the behaviour behind the on-screen controls. WidgetInput::update takes a frame's touches,
 * gives each new press to the frontmost widget under it and keeps that finger tied to the widget
 * until it lifts, so drags and releases reach the widget that was pressed. The controls turn these
 * calls into a clamped value or a flipped state and raise their events only on a real change.
 * Scroll areas also act after each frame, when they move their content object towards the current
 * value.
 */
#include "platform/widgets.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/input.hpp"

namespace zb {

Vec2 Widget::anchor() const {
    Vec3 p = transform().position();
    return {p.x, p.y};
}

float Widget::depth() const {
    return transform().position().z;
}

// Registration with the Graphics service lasts from creation to destruction, so every add here is
// paired with the remove in onDestroyed.
void Widget::onCreate() {
    Graphics::of(engine()).add(this);
}
void Widget::onDestroyed() {
    Graphics::of(engine()).remove(this);
}

// The click fires on release, not on press: sliding off the button before lifting cancels it, and
// a canceled touch arrives with inside false.
void Button::released(Vec2, bool inside) {
    if (inside) onClick.Invoke();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    onValueChanged.Invoke(isOn);
}

void Toggle::released(Vec2, bool inside) {
    if (inside) SetIsOn(!isOn);
}

// The bounds are sorted first because std::clamp needs low <= high, so a slider may run backwards,
// with minValue above maxValue. The comparison follows the clamp, so pushing past an end raises no
// event.
void Slider::SetValue(float v) {
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (v == value) return;
    value = v;
    onValueChanged.Invoke(value);
}

// The finger's place across the width picks the value: with a range of 10 to 0, a touch a quarter
// of the way along gives 10 + 0.25 * (0 - 10) = 7.5. A rectangle without width is left alone, as
// it would divide by zero.
void Slider::dragged(Vec2 p) {
    Rect r = screenRect();
    if (r.width <= 0) return;
    float t = std::clamp((p.x - r.x) / r.width, 0.0f, 1.0f);
    SetValue(minValue + t * (maxValue - minValue));
}

float Slider::fill() const {
    return maxValue == minValue ? 0
                                : std::clamp((value - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void InputField::type(std::string_view utf8) {
    for (unsigned char c : utf8) {
        // Count characters, not bytes: continuation bytes never start one.
        bool starts = (c & 0xC0) != 0x80;
        // The limit is tested only at a character's first byte, so a character is never cut in
        // half. With a limit of 3, "aé" (three bytes, two characters) still takes one more; after
        // that the rest of the typed text is dropped.
        if (starts && characterLimit > 0) {
            long count = std::count_if(text.begin(), text.end(),
                                       [](unsigned char b) { return (b & 0xC0) != 0x80; });
            if (count >= characterLimit) return;
        }
        text.push_back(char(c));
    }
}

// Removes one whole UTF-8 character: for "é" (C3 A9) it pops the continuation byte A9, goes on,
// pops C3 and stops. Empty text stays empty.
void InputField::backspace() {
    while (!text.empty()) {
        unsigned char c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

void InputField::pressed(Vec2) {
    focused = true;
    // Without SDL video, as in a run with no window, the field still gets focus but SDL is not
    // asked for text input. WidgetInput::update turns that input off again once no running field
    // is focused.
    if (SDL_WasInit(SDL_INIT_VIDEO) && !SDL_IsTextInputActive()) SDL_StartTextInput();
}

std::string InputField::shownText() const {
    if (!password) return text;
    long n =
        std::count_if(text.begin(), text.end(), [](unsigned char b) { return (b & 0xC0) != 0x80; });
    std::string dots;
    for (long i = 0; i < n; ++i) dots += "\u2022";  // one dot a character, as phones show it
    return dots;
}

void ScrollArea::SetValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == value) return;
    value = v;
    onValueChanged.Invoke(value);
}

const Camera* ScrollArea::contentCamera() const {
    if (!content) return nullptr;
    for (const Camera* c : Graphics::of(engine()).cameras())
        if (c->isRunning() && c->view().drawsLayer(content->layer)) return c;
    return nullptr;
}

Rect ScrollArea::screenRect() const {
    if (!clips()) return Widget::screenRect();
    const Camera* cam = contentCamera();
    if (!cam) return {};
    // Two opposite corners are projected and then sorted, since the camera may swap which one is
    // left or lower on the screen.
    Vec3 a = cam->toScreen({view.x, view.y, 0});
    Vec3 b = cam->toScreen({view.x + view.width, view.y + view.height, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void ScrollArea::pressed(Vec2 p) {
    last_ = p;
    pressValue_ = value;
    dragging_ = true;
}

void ScrollArea::dragged(Vec2 p) {
    float span = 0;
    // Movement is measured from the previous touch position, with the sign chosen so that dragging
    // left or up raises the value.
    float moved = horizontal ? last_.x - p.x : p.y - last_.y;
    if (content) {
        // The content follows the finger: screen pixels to world units through its camera.
        const Camera* cam = contentCamera();
        float ppu = cam ? cam->view().pixelsPerUnit(Screen::size()) : 1;
        // The span is the drag in pixels that takes the value from 0 to 1. A range of 10 units at
        // 50 pixels a unit gives 500, so dragging 100 pixels left adds 0.2.
        span = scrollRange * ppu;
    } else {
        Rect r = screenRect();
        span = contentSize - (horizontal ? r.width : r.height);
    }
    last_ = p;
    if (span <= 0) return;
    // Dragging the content left (or up) shows what lies further along.
    SetValue(value + moved / span);
    // Under the finger the content must not lag, so the shown position jumps to the value; gliding
    // is for snaps and values set by code.
    if (content) shown_ = value;
}

void ScrollArea::released(Vec2, bool) {
    dragging_ = false;
    if (snapPoints.empty()) return;
    float moved = value - pressValue_;
    // A push of more than 0.04 aims 0.15 further the same way. With snap points 0 and 0.25, a drag
    // from 0 to 0.06 aims at 0.21 and lands on 0.25, while one to 0.03 goes back to 0.
    float aim = value + (std::abs(moved) > 0.04f ? std::copysign(0.15f, moved) : 0.0f);
    float best = snapPoints.front();
    for (float s : snapPoints)
        if (std::abs(s - aim) < std::abs(best - aim)) best = s;
    SetValue(best);
}

// The content's starting place is recorded once, before place() first moves it, because every
// later position is computed from that origin. The shown position starts at the value, so the
// first picture doesn't glide.
void ScrollArea::onFirstFrame() {
    if (content && !started_) {
        origin_ = content->transform.localPosition;
        shown_ = value;
        started_ = true;
        place();
    }
}

void ScrollArea::onAfterFrame() {
    if (!content) return;
    // Covers content that was assigned after the first frame had passed.
    if (!started_) onFirstFrame();
    if (!dragging_ && shown_ != value) {
        // Real time: the level pages glide at the same speed whatever the game's time scale.
        float k = 1 - std::exp(-glideRate * engine().time.realDelta);
        shown_ += (value - shown_) * k;
        if (std::abs(value - shown_) < 0.0005f) shown_ = value;
    }
    place();
}

void ScrollArea::place() {
    Vec3 p = origin_;
    if (horizontal) {
        p.x -= shown_ * scrollRange;
    } else {
        p.y += shown_ * scrollRange;
    }
    content->transform.localPosition = p;
}

void WidgetInput::update(const std::vector<Widget*>& widgets, const InputState& input) {
    // The greatest depth wins; on equal depth the widget later in the list does, because of the
    // >=.
    auto front = [&](Vec2 p) {
        Widget* best = nullptr;
        for (Widget* w : widgets)
            if (w->isRunning() && w->interactable && w->HitTest(p) &&
                (!best || w->depth() >= best->depth()))
                best = w;
        return best;
    };
    for (const Touch& t : input.touches()) {
        auto held = std::find_if(held_.begin(), held_.end(),
                                 [&](const Held& h) { return h.finger == t.fingerId; });
        if (t.phase == TouchPhase::Began) {
            Widget* w = front(t.position);
            // A press anywhere else ends editing of the focused text input.
            for (Widget* other : widgets) {
                auto* field = dynamic_cast<InputField*>(other);
                if (field && field != w && field->focused) {
                    field->focused = false;
                    field->onEndEdit.Invoke(field->text);
                }
            }
            if (w) {
                held_.push_back({t.fingerId, Ref<Widget>(w)});
                w->pressed(t.position);
            }
        } else if (held != held_.end()) {
            Widget* w = held->widget.get();
            if (t.phase == TouchPhase::Moved && w) w->dragged(t.position);
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
                // The entry is erased before released() runs its listeners, and w was read
                // beforehand because the erase invalidates the iterator.
                held_.erase(held);
                if (w)
                    w->released(t.position, t.phase == TouchPhase::Ended && w->HitTest(t.position));
            }
        }
    }
    // After the touches: a tap that focuses a field and text in the same frame type into it.
    for (const std::string& typed : input.typedText()) text(widgets, typed);
    if (input.keyPressed("backspace")) {
        for (Widget* w : widgets)
            if (auto* f = dynamic_cast<InputField*>(w); f && f->focused) f->backspace();
    }
    if (input.keyPressed("return")) {
        for (Widget* w : widgets) {
            auto* f = dynamic_cast<InputField*>(w);
            if (f && f->focused) {
                // Focus is cleared before the event, so a listener sees the field as no longer
                // edited.
                f->focused = false;
                f->onEndEdit.Invoke(f->text);
            }
        }
    }
    // The system's text input (a phone's keyboard) is on only while a field is edited; SDL
    // starts with it on, and a level's keys would also arrive, and be recorded, as text.
    const bool editing = std::any_of(widgets.begin(), widgets.end(), [](Widget* w) {
        auto* f = dynamic_cast<InputField*>(w);
        return f && f->focused && f->isRunning();
    });
    if (!editing && SDL_WasInit(SDL_INIT_VIDEO) && SDL_IsTextInputActive()) SDL_StopTextInput();
}

void WidgetInput::text(const std::vector<Widget*>& widgets, std::string_view utf8) {
    for (Widget* w : widgets)
        if (auto* f = dynamic_cast<InputField*>(w); f && f->focused && f->isRunning())
            f->type(utf8);
}

}  // namespace zb
