// Installs the engine services a run needs (physics, HTTP, tweens, audio...) into an engine.
#pragma once

#include <optional>
#include <string>

#include "app/run_options.hpp"
#include "platform/engine.hpp"
#include "platform/math.hpp"

namespace zb::app {

void installEngineServices(Engine& engine, const RunOptions& options);

// The window position (top-left origin) of the centre of a screen area named by its object
// path, for replayed taps on a target.
std::optional<Vec2> screenCentreOf(Engine& engine, const std::string& target);

}  // namespace zb::app
