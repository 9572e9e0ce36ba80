// What the command line asks of a run of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zb::app {

// The seed of a scripted run that names none: a headless run, or a replay recorded before
// recordings kept their seed (their routes were found with it).
inline constexpr uint64_t kDefaultSeed = 1;

struct RunOptions {
    std::string prefsFile;          // empty: the user data folder's store
    std::string scene;              // name, build index or file; empty: the main screen
    long frames = -1;               // stop after this many frames; -1: until the game quits
    bool headless = false;
    int width = 1280, height = 720;
    std::string inputFile, recordFile;
    std::optional<uint64_t> seed;   // --seed; unset: see GameSession::seed()
    std::string screenshotFile;
    long screenshotFrame = -1;
    bool debug = false;             // testers' buttons on the menus
};

}  // namespace zb::app
