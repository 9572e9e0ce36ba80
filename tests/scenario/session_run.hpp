// A game session started headless in this process, as `zolbar --headless` starts it, for tests
// that drive the shipped scenes frame by frame, feed them input and look inside.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/game_session.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb::test {

struct SessionRun {
    TempDir tmp;
    std::unique_ptr<app::GameSession> session;
    // Input for the next frame only.
    std::function<void(InputState&)> feed;

    // `prefsFile` empty: a fresh store of the run's own; `recordFile` set: the input is recorded.
    explicit SessionRun(const std::string& scene, uint64_t seed = 1, const std::string& prefsFile = "",
                        const std::string& recordFile = "") {
        app::RunOptions o;
        o.prefsFile = prefsFile.empty() ? tmp.file("p.sqlite") : prefsFile;
        o.recordFile = recordFile;
        o.scene = scene;
        o.headless = true;
        o.seed = seed;
        session = std::make_unique<app::GameSession>(o);
        std::string error;
        EXPECT_TRUE(session->start(error)) << error;
        session->setLiveInput([this](InputState& in) {
            if (feed) feed(in);
            feed = nullptr;
        });
        frame();
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) session->frame(app::kHeadlessStep);
    }
    // Game seconds of frames, with a moment between them for replies from the network.
    void runWithNetwork(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    template <class F>
    bool runWithNetworkUntil(F done, double seconds = 15) {
        for (int i = 0, n = static_cast<int>(seconds * 60); i < n && !done(); ++i) runWithNetwork(1.0 / 60);
        return done();
    }
    Engine& engine() { return session->engine(); }
    Prefs& prefs() { return session->prefs(); }
};

}  // namespace zb::test
