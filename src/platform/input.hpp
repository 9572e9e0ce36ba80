// The input state the game reads each frame (touches, keys, mouse, presses on named screen
// areas), filled by the live event source or by a replay; both feed it the same events.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace zb {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// "began", "moved", "stationary", "ended", "canceled": the names replay files use.
std::string_view TouchPhaseName(TouchPhase phase);
std::optional<TouchPhase> TouchPhaseFromName(std::string_view name);

struct Touch {
    int fingerId = 0;
    Vec2 position;       // game pixels: origin at the bottom-left corner, y up
    Vec2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// A press or release on a screen area named by its object path ("GUI/JumpButton").
struct PointerEvent {
    std::string target;
    bool down = false;
};

struct KeyEvent {
    std::string key;  // lower-case SDL key name
    bool down = false;
};

// One event as a source hands it over, in window pixels (origin top-left, y down): exactly what
// a replay line holds.
struct InputEvent {
    enum class Kind { Tap, Touch, Key, Pointer, Text };
    Kind kind = Kind::Tap;
    int id = 0;                            // touch
    TouchPhase phase = TouchPhase::Began;  // touch
    std::optional<Vec2> position;          // tap (unless it names a target), touch
    std::string target;                    // pointer, tap on a screen image
    std::string key;                       // key
    bool down = false;                     // key, pointer
    std::string text;                      // text: typed characters, UTF-8

    static InputEvent tap(Vec2 windowPos);
    static InputEvent tapOn(std::string target);
    static InputEvent touch(int id, TouchPhase phase, Vec2 windowPos);
    static InputEvent keyEvent(std::string key, bool down);
    static InputEvent pointer(std::string target, bool down);
    static InputEvent typed(std::string utf8);
    bool operator==(const InputEvent&) const = default;
};

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

class InputState {
  public:
    // Window and replay positions are converted to game pixels with this height.
    void setScreenHeight(float height) { screenHeight_ = height; }
    float screenHeight() const { return screenHeight_; }
    // On the desktop the left mouse button acts as touch 0. The live source turns this off when
    // a real touch device exists (and drops SDL's mouse events synthesised from touches).
    void setMouseIsTouch(bool on) { mouseIsTouch_ = on; }
    // Sees every event as it is applied, in window pixels: the recorder's hook.
    void setObserver(std::function<void(const InputEvent&)> observer) {
        observer_ = std::move(observer);
    }

    // Start of a frame, before the frame's events: Began and Moved touches become Stationary,
    // Ended ones leave, an end held back from the last frame lands, per-frame sets clear.
    void beginFrame();

    // --- sources: positions in window pixels, origin top-left ---
    void onTouch(int id, TouchPhase phase, float x, float y);
    // A touch that begins now and ends on the next frame, on the lowest free id.
    void onTap(float x, float y);
    void onKey(std::string_view sdlKeyName, bool down);
    // A press named by its screen area. `derived` marks presses the engine found itself by hit
    // testing a touch: they are not passed to the observer, or a replay would press twice.
    void onPointer(std::string_view target, bool down, bool derived = false);
    void onMouseButton(MouseButton button, bool down, float x, float y);
    void onMouseMove(float x, float y);
    // Characters typed (what the system's text input makes of the keys), for the focused text
    // field; editing keys such as backspace arrive as keys.
    void onText(std::string_view utf8);
    // The window's event pump runs between frames, before the frame's beginFrame(): it posts
    // its events, and beginFrame() applies them after advancing. (The on... calls above apply at
    // once, for sources that run inside the frame, such as the replay feed.)
    void postTouch(int id, TouchPhase phase, float x, float y);
    void postKey(std::string_view sdlKeyName, bool down);
    void postMouseButton(MouseButton button, bool down, float x, float y);
    void postMouseMove(float x, float y);
    // Dispatches to the calls above. A tap naming a screen image must be resolved to a position
    // first (the replay player does it); here it is logged and dropped.
    void apply(const InputEvent& event);

    // Keeps this frame's input from the game: touches, presses and held keys and buttons are
    // forgotten, as if nothing had been pressed (something covers the whole screen).
    void withhold();

    // --- what the game reads ---
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touchAt(int index) const;
    const std::vector<Touch>& touches() const { return touchList_; }
    bool keyPressed(std::string_view name) const;  // pressed this frame
    bool keyHeld(std::string_view name) const;      // held
    bool keyReleased(std::string_view name) const;    // released this frame
    bool mousePressed(MouseButton b) const { return mouse_[index(b)].pressed; }
    bool mouseHeld(MouseButton b) const { return mouse_[index(b)].held; }
    bool mouseReleased(MouseButton b) const { return mouse_[index(b)].released; }
    Vec2 mousePosition() const { return mousePosition_; }
    // This frame's presses on screen areas, in arrival order, for the engine to dispatch.
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    // This frame's key transitions in order (for key-binding screens).
    const std::vector<KeyEvent>& keyEvents() const { return keyEvents_; }
    // This frame's typed text, in arrival order.
    const std::vector<std::string>& typedText() const { return typed_; }

    Vec2 toGame(Vec2 window) const { return {window.x, screenHeight_ - window.y}; }

  private:
    struct TouchSlot {
        Touch touch;
        Vec2 frameStart;                    // position when the frame began
        std::optional<TouchPhase> heldEnd;  // an end that arrived in the touch's Began frame
        Vec2 heldEndPosition;
        bool fromMouse = false;
    };
    struct ButtonState {
        bool held = false, pressed = false, released = false;
    };
    static std::size_t index(MouseButton b) { return static_cast<std::size_t>(b); }
    void notify(const InputEvent& e) {
        if (observer_) observer_(e);
    }
    void touch(int id, TouchPhase phase, Vec2 gamePos, bool fromMouse);
    void touchEnded(const TouchSlot& slot);
    void mouseButton(MouseButton b, bool down);
    TouchSlot* findTouch(int id);
    void refreshTouchList();

    float screenHeight_ = 720;
    bool mouseIsTouch_ = true;
    std::function<void(const InputEvent&)> observer_;
    std::vector<TouchSlot> touches_;
    std::vector<Touch> touchList_;
    std::set<std::string, std::less<>> held_, pressed_, released_;
    std::vector<KeyEvent> keyEvents_;
    std::vector<std::string> typed_;
    std::vector<PointerEvent> pointerEvents_;
    std::array<ButtonState, 3> mouse_{};
    Vec2 mousePosition_;
    bool realMouseDown_ = false;         // the left button itself, not a finger standing in for it
    std::optional<int> mouseFromTouch_;  // the touch that stands in for the left button
    std::vector<std::function<void(InputState&)>> posted_;
};

}  // namespace zb
