/*
 * Turns window events into the touch, key, mouse and text state the game reads each frame. Events
 * posted between frames wait in posted_; beginFrame() clears last frame's transitions, advances
 * the touches, then runs that queue through the on... calls. Those calls tell the observer in
 * window pixels, convert positions to game pixels and change the state. touch() and mouseButton()
 * do the shared work beneath them, and there a finger can stand in for the left button. touches_
 * is the working list and touchList_ the copy readers get, so a change to one needs
 * refreshTouchList().
 */
#include "platform/input.hpp"

#include <algorithm>
#include <cctype>

#include "platform/log.hpp"

namespace zb {

namespace {

// Indexed by the enum's value, so the order must match TouchPhase: "ended" sits at 3 because Ended
// is 3.
constexpr std::array<std::string_view, 5> kPhaseNames{"began", "moved", "stationary", "ended",
                                                      "canceled"};

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower() is undefined for negative values, which a plain char may hold for non-ASCII bytes,
    // hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isEnd(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

}  // namespace

std::string_view TouchPhaseName(TouchPhase phase) {
    return kPhaseNames[static_cast<std::size_t>(phase)];
}

std::optional<TouchPhase> TouchPhaseFromName(std::string_view name) {
    for (std::size_t i = 0; i < kPhaseNames.size(); ++i)
        if (kPhaseNames[i] == name) return static_cast<TouchPhase>(i);
    return std::nullopt;
}

InputEvent InputEvent::tap(Vec2 windowPos) {
    InputEvent e;
    e.kind = Kind::Tap;
    e.position = windowPos;
    return e;
}

// Leaves position empty, which is how apply() recognises a tap that still needs resolving.
InputEvent InputEvent::tapOn(std::string target) {
    InputEvent e;
    e.kind = Kind::Tap;
    e.target = std::move(target);
    return e;
}

InputEvent InputEvent::touch(int id, TouchPhase phase, Vec2 windowPos) {
    InputEvent e;
    e.kind = Kind::Touch;
    e.id = id;
    e.phase = phase;
    e.position = windowPos;
    return e;
}

InputEvent InputEvent::keyEvent(std::string key, bool down) {
    InputEvent e;
    e.kind = Kind::Key;
    e.key = std::move(key);
    e.down = down;
    return e;
}

InputEvent InputEvent::pointer(std::string target, bool down) {
    InputEvent e;
    e.kind = Kind::Pointer;
    e.target = std::move(target);
    e.down = down;
    return e;
}

InputEvent InputEvent::typed(std::string utf8) {
    InputEvent e;
    e.kind = Kind::Text;
    e.text = std::move(utf8);
    return e;
}

// posted_ stays, so queued events still apply next frame. realMouseDown_ stays too: the coming
// release still counts as a change and reaches the observer, while mouseButton() finds nothing
// held and reports no release to the game.
void InputState::withhold() {
    touches_.clear();
    touchList_.clear();
    held_.clear();
    pressed_.clear();
    released_.clear();
    keyEvents_.clear();
    typed_.clear();
    pointerEvents_.clear();
    mouse_ = {};
    mouseFromTouch_.reset();
}

void InputState::beginFrame() {
    // Cleared first: an end held back from the last frame releases the mouse button below.
    pressed_.clear();
    released_.clear();
    keyEvents_.clear();
    typed_.clear();
    pointerEvents_.clear();
    for (auto& b : mouse_) b.pressed = b.released = false;
    // Touches that ended last frame go before held-back ends are applied, so an end landing below
    // stays readable for this whole frame.
    std::erase_if(touches_, [](const TouchSlot& s) { return isEnd(s.touch.phase); });
    for (auto& s : touches_) {
        Touch& t = s.touch;
        // Taken before a held end moves the touch, so the delta covers that last stretch: began at
        // x 10, ended at x 14, delta 4.
        s.frameStart = t.position;
        if (s.heldEnd) {
            t.phase = *s.heldEnd;
            t.position = s.heldEndPosition;
            t.deltaPosition = t.position - s.frameStart;
            s.heldEnd.reset();
            touchEnded(s);
        } else {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = {};
        }
    }
    refreshTouchList();
    // Moved out before running, so an event posted by one of these calls waits for the next frame
    // instead of growing the list under the loop.
    auto posted = std::move(posted_);
    posted_.clear();
    for (auto& call : posted) call(*this);
}

void InputState::postTouch(int id, TouchPhase phase, float x, float y) {
    posted_.push_back([=](InputState& in) { in.onTouch(id, phase, x, y); });
}

void InputState::postKey(std::string_view sdlKeyName, bool down) {
    // The name is copied because the view may not outlive this call, and the event runs later.
    posted_.push_back(
        [name = std::string(sdlKeyName), down](InputState& in) { in.onKey(name, down); });
}

void InputState::postMouseButton(MouseButton button, bool down, float x, float y) {
    posted_.push_back([=](InputState& in) { in.onMouseButton(button, down, x, y); });
}

void InputState::postMouseMove(float x, float y) {
    posted_.push_back([=](InputState& in) { in.onMouseMove(x, y); });
}

// The pointer goes into touches_, so adding or erasing a touch makes it invalid.
InputState::TouchSlot* InputState::findTouch(int id) {
    for (auto& s : touches_)
        if (s.touch.fingerId == id) return &s;
    return nullptr;
}

// touchCount() counts touches_ but touchAt() indexes touchList_, so the two must keep equal
// lengths.
void InputState::refreshTouchList() {
    touchList_.clear();
    for (const auto& s : touches_) touchList_.push_back(s.touch);
}

void InputState::onTouch(int id, TouchPhase phase, float x, float y) {
    notify(InputEvent::touch(id, phase, {x, y}));
    touch(id, phase, toGame({x, y}), false);
}

// Only the tap is reported; the two touches it makes would otherwise be recorded as well. touch()
// holds the end back, since it comes in the Began frame.
void InputState::onTap(float x, float y) {
    int id = 0;
    while (findTouch(id)) ++id;
    notify(InputEvent::tap({x, y}));
    touch(id, TouchPhase::Began, toGame({x, y}), false);
    touch(id, TouchPhase::Ended, toGame({x, y}), false);
}

void InputState::touch(int id, TouchPhase phase, Vec2 p, bool fromMouse) {
    TouchSlot* s = findTouch(id);
    if (phase == TouchPhase::Began) {
        // A finger id is reused only after its touch ended; a stale one is replaced outright.
        if (s) std::erase_if(touches_, [id](const TouchSlot& t) { return t.touch.fingerId == id; });
        // After the erase above s may point at a removed slot, so this branch must not use it
        // again.
        TouchSlot slot;
        slot.touch = {id, p, {}, TouchPhase::Began};
        slot.frameStart = p;
        slot.fromMouse = fromMouse;
        touches_.push_back(slot);
        // A touch made by the mouse is left out because onMouseButton() has already pressed the
        // button. A second finger finds it held and does not take it over.
        if (!fromMouse && !mouse_[0].held) {
            // Like a phone, the first finger down also reads as the left mouse button.
            mouseFromTouch_ = id;
            mousePosition_ = p;
            mouseButton(MouseButton::Left, true);
        }
        refreshTouchList();
        return;
    }
    if (!s || isEnd(s->touch.phase)) return;  // a move or end of a touch never begun
    Touch& t = s->touch;
    if (s->heldEnd) return;  // already ending; nothing may follow the end
    if (isEnd(phase) && t.phase == TouchPhase::Began) {
        // Began and ended within one frame: the game still sees Began now, the end next frame.
        s->heldEnd = phase;
        s->heldEndPosition = p;
    } else {
        t.position = p;
        // Measured from the start of the frame, not the last event: from 100, moves to 110 and
        // then 105 give 5. A return to 100 gives 0 and reads as Stationary. In the Began frame
        // only position and delta change.
        t.deltaPosition = p - s->frameStart;
        if (isEnd(phase)) {
            t.phase = phase;
            touchEnded(*s);
        } else if (t.phase != TouchPhase::Began) {
            t.phase = t.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        }
    }
    if (mouseFromTouch_ == id) mousePosition_ = s->heldEnd ? s->heldEndPosition : p;
    refreshTouchList();
}

// Only the finger that pressed the button releases it; other fingers may lift while it stays held.
void InputState::touchEnded(const TouchSlot& slot) {
    if (mouseFromTouch_ == slot.touch.fingerId && !slot.fromMouse) {
        mouseFromTouch_.reset();
        mouseButton(MouseButton::Left, false);
    }
}

// A press and release in one frame leave pressed and released both true and held false, so a quick
// click is not lost.
void InputState::mouseButton(MouseButton b, bool down) {
    ButtonState& s = mouse_[index(b)];
    if (down == s.held) return;
    s.held = down;
    (down ? s.pressed : s.released) = true;
}

void InputState::onKey(std::string_view sdlKeyName, bool down) {
    // Stored and looked up in lower case, so "Space" and "space" are one key.
    std::string name = lower(sdlKeyName);
    if (down == held_.contains(name)) return;  // key repeat, or a release never pressed
    notify(InputEvent::keyEvent(name, down));
    if (down) {
        held_.insert(name);
        pressed_.insert(name);
    } else {
        held_.erase(name);
        released_.insert(name);
    }
    keyEvents_.push_back({std::move(name), down});
}

void InputState::onPointer(std::string_view target, bool down, bool derived) {
    if (!derived) notify(InputEvent::pointer(std::string(target), down));
    pointerEvents_.push_back({std::string(target), down});
}

void InputState::onText(std::string_view utf8) {
    if (utf8.empty()) return;
    notify(InputEvent::typed(std::string(utf8)));
    typed_.emplace_back(utf8);
}

void InputState::onMouseButton(MouseButton button, bool down, float x, float y) {
    mousePosition_ = toGame({x, y});
    if (button == MouseButton::Left && mouseIsTouch_) {
        // Compared with the button's own state, since mouse_[0].held may be true because of a
        // finger.
        if (down == realMouseDown_) return;
        realMouseDown_ = down;
        // Reported as touch 0 because InputEvent has no mouse kind; other button changes are not
        // reported at all.
        notify(InputEvent::touch(0, down ? TouchPhase::Began : TouchPhase::Ended, {x, y}));
        mouseButton(button, down);
        touch(0, down ? TouchPhase::Began : TouchPhase::Ended, mousePosition_, true);
        return;
    }
    mouseButton(button, down);
}

void InputState::onMouseMove(float x, float y) {
    mousePosition_ = toGame({x, y});
    if (mouseIsTouch_ && realMouseDown_) {
        TouchSlot* s = findTouch(0);
        // Checked before notify() so the observer is not told of a move that touch() would drop,
        // and a real finger with id 0 is not dragged by the mouse.
        if (s && s->fromMouse && !isEnd(s->touch.phase) && !s->heldEnd) {
            notify(InputEvent::touch(0, TouchPhase::Moved, {x, y}));
            touch(0, TouchPhase::Moved, mousePosition_, true);
        }
    }
}

void InputState::apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Tap:
            if (!e.position) {
                log::error("Input: tap on \"{}\" reached the input state unresolved", e.target);
                return;
            }
            onTap(e.position->x, e.position->y);
            return;
        case InputEvent::Kind::Touch: {
            // A touch without a position lands at the window's top-left corner.
            Vec2 p = e.position.value_or(Vec2{});
            onTouch(e.id, e.phase, p.x, p.y);
            return;
        }
        case InputEvent::Kind::Key:
            onKey(e.key, e.down);
            return;
        case InputEvent::Kind::Pointer:
            onPointer(e.target, e.down);
            return;
        case InputEvent::Kind::Text:
            onText(e.text);
            return;
    }
}

const Touch& InputState::touchAt(int index) const {
    // Static, so the returned reference stays valid; it reads as finger 0 in phase Began.
    static const Touch none{};
    if (index < 0 || index >= touchCount()) {
        log::error("Input: GetTouch({}) with {} touches", index, touchCount());
        return none;
    }
    return touchList_[static_cast<std::size_t>(index)];
}

bool InputState::keyPressed(std::string_view name) const {
    return pressed_.contains(lower(name));
}
bool InputState::keyHeld(std::string_view name) const {
    return held_.contains(lower(name));
}
bool InputState::keyReleased(std::string_view name) const {
    return released_.contains(lower(name));
}

}  // namespace zb
