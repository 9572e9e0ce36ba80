// Mouse presses on colliders: a touch (or the mouse, as touch 0) that begins over a collider
// seen by a camera calls onPressed on the components of that collider's object; when that
// touch ends they get onPressEnded, and onClicked too if it ended over the same object and
// never travelled further than a drag's slop (a drag across a scroll area is no click).
#pragma once

namespace zb {

class Engine;
class InputState;

// Call once per frame after the input state holds this frame's touches.
void deliverMousePresses(Engine& engine, const InputState& input);

// How far a press may travel, as a fraction of the screen height, and still count as a click.
inline constexpr float kClickSlop = 0.03f;

}  // namespace zb
