// The online-service client of a run: the configured title, or else the game's own backend,
// started inside this process on loopback the first time something goes online.
#pragma once

#include <string>

namespace zb {
class Engine;
}

namespace zb::app {

// `prefsFile` places the backend's database beside the player's prefs ("backend.sqlite").
void installOnline(Engine& engine, const std::string& prefsFile);

}  // namespace zb::app
