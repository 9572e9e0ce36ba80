// Connects the input state to the frame: fills it at the start of each frame and delivers
// pointer presses on named screen areas to the components of those objects.
#pragma once

#include <functional>
#include <memory>

#include "platform/engine.hpp"
#include "platform/input.hpp"

namespace zb {

// `feed` runs after the state has advanced to the new frame and before pointer events are
// delivered: the replay player and the live source put this frame's events in there.
void installInput(Engine& engine, std::shared_ptr<InputState> input,
                  std::function<void(InputState&, long frame)> feed);

}  // namespace zb
