// One run of the game: the engine with its services, the prefs store, the input source,
// and the first scene.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/run_options.hpp"
#include "platform/engine.hpp"
#include "platform/house_advertisement.hpp"
#include "platform/input.hpp"
#include "platform/prefs.hpp"
#include "platform/prefs_lock.hpp"
#include "platform/replay.hpp"

namespace zb::app {

class GameSession {
public:
    explicit GameSession(RunOptions options);
    ~GameSession();

    // Opens the prefs store, reads the replay, loads the build list and the first scene.
    // False when any of them fails, with `error` set to one clear line (left empty when the
    // log already holds it).
    bool start(std::string& error);
    void frame(float deltaSeconds) { engine_.frame(deltaSeconds); }
    // The app goes to the background: the clock stops and every prefs write is on disk.
    void pause();
    void resume();

    // The window's events, put into the input state at the start of each frame.
    void setLiveInput(std::function<void(InputState&)> feed) { liveFeed_ = std::move(feed); }

    Engine& engine() { return engine_; }
    InputState& input() { return *input_; }
    // The store the game reads and writes: the player's, or in a test run a copy of it.
    Prefs& prefs() { return *engine_.service<Prefs>(); }
    // A map opened by a path outside the build list is a test run: it plays with a copy of the
    // player's prefs, so that no progress of it reaches the player's store.
    bool testRun() const { return testRun_; }
    const RunOptions& options() const { return options_; }
    // The seed the random source was given at start: --seed; else a replay's own; else the
    // default for a replay without one or a headless run; else, for a player's start, the system's.
    uint64_t seed() const { return seed_; }

private:
    RunOptions options_;
    uint64_t seed_ = kDefaultSeed;
    Engine engine_;
    std::optional<PrefsLock> prefsLock_;  // held for the whole run, before the store opens
    std::shared_ptr<Prefs> prefs_;
    bool testRun_ = false;
    std::shared_ptr<InputState> input_ = std::make_shared<InputState>();
    std::optional<ReplayPlayer> replay_;
    std::function<void(InputState&)> liveFeed_;
    ReplayRecorder recorder_;
    bool passwordLeftOut_ = false;  // said once in the log
    // The desktop's advertisements, unless a platform service or a test put its own in place.
    std::shared_ptr<ads::HouseService> houseAds_;
};

// The scene a run starts in when none is named.
inline constexpr const char* kFirstScene = "MainScreen";
// Headless frames (and replayed or recorded ones in a window) advance game time by this.
inline constexpr float kHeadlessStep = 1.0f / 60;

}  // namespace zb::app
