// Timed routines: C++20 coroutines that wait in game time.
//
//   Routine Jump() { co_await wait(0.1f); jumpCount = 1; }
//   startRoutine(Jump());
//
// Waits count seconds of game time, so they stretch and shrink with the time scale and stop
// while it is 0. `co_await nextFrame()` resumes in the next frame's routine phase;
// `co_await Other()` runs another routine to its end first.
#pragma once

#include "platform/coroutine.hpp"
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace zb {

class Routine {
public:
    struct promise_type {
        // When to resume: game time, or the frame number for a next-frame wait.
        double resumeAtTime = 0;
        long resumeAtFrame = -1;
        std::function<bool()> until;        // resume once this is true
        std::shared_ptr<bool> waitingOn;    // resume once a nested routine is done
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            *done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine from another runs it as a nested routine of the same owner.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(std::coroutine_handle<promise_type> outer);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return {seconds}; }
inline WaitNextFrame nextFrame() { return {}; }
inline WaitUntil waitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

}  // namespace zb
