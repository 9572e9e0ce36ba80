// Helpers for engine tests: a fresh engine, frames at 1/60 s, and a component that records
// its lifecycle calls.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/registry.hpp"

namespace zb::test {

inline void runFrames(Engine& e, int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) e.frame(dt);
}

// Every call appends "<object name>.<Phase>" to a shared journal.
struct Journal : Component {
    static inline std::vector<std::string>* out = nullptr;
    std::string label;
    void note(const char* what) {
        if (out) out->push_back(object().name + "." + what);
    }
    void onCreate() override { note("onCreate"); }
    void onEnabled() override { note("onEnabled"); }
    void onFirstFrame() override { note("onFirstFrame"); }
    void onStep() override { note("onStep"); }
    void onFrame() override { note("onFrame"); }
    void onAfterFrame() override { note("onAfterFrame"); }
    void onDisabled() override { note("onDisabled"); }
    void onDestroyed() override { note("onDestroyed"); }
    void Ping() { note("Ping"); }
};

inline void registerJournal() {
    ComponentRegistry::global().add<Journal>("Journal").field("label", &Journal::label).message(
        "Ping", &Journal::Ping);
}

}  // namespace zb::test
