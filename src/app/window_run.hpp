// The game in a window: the window runner drives the session's frames and draws them.
#pragma once

#include <memory>

#include "app/game_session.hpp"

namespace zb::app {

// The desktop returns when the run is over; the browser's page goes on calling frames after
// this returns, so the session is handed over for as long as the page lives.
int runWindowed(std::unique_ptr<GameSession> owned);

}  // namespace zb::app
