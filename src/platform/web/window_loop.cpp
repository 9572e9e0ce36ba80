// The browser's frame loop: the browser calls a frame at each animation frame (its display's
// rate) and calls none while the page is hidden; hiding it pauses the game at once.
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/window_runner.hpp"

namespace zb {

int WindowRunner::run(FrameHooks& hooks, InputState* input) {
    if (!renderer2d_) return 1;
    loopHooks_ = &hooks;
    loopInput_ = input;
    lastTime_ = seconds();
    // The game pauses (and its sound stops) the moment the tab is hidden, not at the next
    // frame, which a hidden page never gets.
    emscripten_set_visibilitychange_callback(
        this, false, [](int, const EmscriptenVisibilityChangeEvent* e, void* self) -> EM_BOOL {
            auto* r = static_cast<WindowRunner*>(self);
            r->background_ = e->hidden;
            r->setPaused(e->hidden, *r->loopHooks_);
            return false;
        });
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto* r = static_cast<WindowRunner*>(self);
            if (r->background_) return;
            if (!r->step(*r->loopHooks_, r->loopInput_, r->clockDelta())) {
                emscripten_cancel_main_loop();
                r->logSummary();
            }
        },
        this, 0, false);
    return 0;
}

}  // namespace zb
