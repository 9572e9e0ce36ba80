#include "app/window_run.hpp"

#include "platform/log.hpp"

namespace zb::app {

int runWindowed(GameSession& session) {
    (void)session;
    log::error("this build has no window yet; use --headless --frames N");
    return 1;
}

}  // namespace zb::app
