// Mouse presses on colliders: a touch (or the mouse, as touch 0) that begins over a collider
// seen by a camera calls OnMouseDown on the components of that collider's object.
#pragma once

namespace zb {

class Engine;
class InputState;

// Call once per frame after the input state holds this frame's touches.
void deliverMousePresses(Engine& engine, const InputState& input);

}  // namespace zb
