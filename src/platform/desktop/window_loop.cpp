// The desktop's frame loop: frames on a steady beat, a still screen at the idle rate, nothing
// in the background.
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/window_runner.hpp"

namespace zb {

namespace {

// After a second of frames that drew nothing new, frames come twenty times a second (each
// delta stays under the clamp, so game time keeps pace with the clock) until one draws again.
constexpr long kStillFramesBeforeIdle = 60;
constexpr double kIdleInterval = 0.05;

// Frames start on a steady beat even where vsync has no effect (a virtual display, a driver
// that ignores it). The system's fine-grained sleep wakes within a tenth of a millisecond;
// spinning the last stretch instead cost a still screen most of its CPU time.
void waitUntil(double deadline) {
    const double left = deadline - WindowRunner::seconds();
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

}  // namespace

int WindowRunner::run(FrameHooks& hooks, InputState* input) {
    if (!renderer2d_) return 1;
    lastTime_ = seconds();
    double nextFrame = lastTime_;
    SDL_Event e;
    while (!quit_) {
        if (background_) {
            // Nothing is drawn in the background; wait for the app to come back.
            if (SDL_WaitEventTimeout(&e, 100)) handle(e, hooks);
            continue;
        }
        if (!step(hooks, input, clockDelta())) break;
        if (options_.idleWhenStill && stillFrames_ >= kStillFramesBeforeIdle) {
            // A screen at rest for a while (a menu, a paused level) runs its frames at the idle
            // rate, so timers still fire, and any input wakes it at once: its frame follows.
            const double wake = nextFrame + kIdleInterval;
            const double left = wake - seconds();
            if (left > 0) SDL_WaitEventTimeout(nullptr, int(std::ceil(left * 1000)));
            nextFrame = seconds();
            continue;
        }
        nextFrame += frameInterval_;
        if (nextFrame < seconds() - frameInterval_) nextFrame = seconds();  // fell behind: rebase
        waitUntil(nextFrame);
    }
    logSummary();
    return status_;
}

}  // namespace zb
