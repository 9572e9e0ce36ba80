// The game in a window: the window runner drives the session's frames and draws them.
#pragma once

#include "app/game_session.hpp"

namespace zb::app {

int runWindowed(GameSession& session);

}  // namespace zb::app
