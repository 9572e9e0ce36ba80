// Waits for work on another thread (an HTTP reply, a backend answer, a file lock) by running
// frames until a condition holds. The limit is wall time and only guards against a hang: a
// loaded machine makes the wait longer, never the test red, as a count of frames would.
#pragma once

#include <chrono>
#include <thread>

namespace zb::test {

// Runs `step` (one frame, one poll) until `done` holds or `limit` passes, resting a moment
// between steps so the other thread gets the core; returns `done()`.
template <class Step, class Done>
bool pumpUntil(Step&& step, Done&& done,
               std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return done();
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace zb::test
