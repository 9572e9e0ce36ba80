// A story level played headless from one of its replays, with the prefs it leaves parsed, and
// the log lines that show a defect of a scene's data whatever the component.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "scenario/prefs_dump.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb::test {

struct LevelRun {
    RunResult game;
    nlohmann::json prefs;
};

// `replay` is a file in tests/replays; `booksBefore` books are banked before the level starts.
inline LevelRun playLevel(const TempDir& tmp, int level, const std::string& replay, int frames,
                          int booksBefore = 0) {
    const std::string db = tmp.file("prefs.sqlite");
    if (booksBefore) runZolbar({"--prefs", db, "prefs", "set", "TotalBooks", std::to_string(booksBefore)});
    LevelRun r;
    r.game = runZolbar({"--headless", "--frames", std::to_string(frames), "--prefs", db, "--seed", "3",
                        "--scene", std::to_string(level), "--input", "tests/replays/" + replay});
    r.prefs = dumpPrefs(db);
    return r;
}

inline void expectCleanLog(const std::string& log) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        for (const char* bad : {"ERROR", "no receiver", "unknown state", "no state named",
                                "missing template", "startRoutine on inactive"})
            EXPECT_EQ(line.find(bad), std::string::npos) << line;
}

inline nlohmann::json allStars() {
    return {{"Star1", "True"}, {"Star2", "True"}, {"Star3", "True"}};
}

}  // namespace zb::test
