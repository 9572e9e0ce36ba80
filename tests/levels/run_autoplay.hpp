// Runs the automatic player (zolbar_autoplay) as a child process.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scenario/run_zolbar.hpp"

namespace zb::test {

inline RunResult runAutoplay(const std::vector<std::string>& args) {
    TempDir tmp;
    std::string cmd = shellQuote(ZOLBAR_AUTOPLAY_PATH);
    for (const auto& a : args) cmd += " " + shellQuote(a);
    cmd += " > " + shellQuote(tmp.file("out")) + " 2> " + shellQuote(tmp.file("err"));
    RunResult r;
    const int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](const std::string& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    r.out = slurp(tmp.file("out"));
    r.err = slurp(tmp.file("err"));
    return r;
}

// Where a replay stops doing its job, as the automatic player sees it when it plays the replay:
// "level 2: died at frame 812, ..." — for failure messages.
inline std::string whereItFails(const std::string& level, const std::string& replay) {
    return runAutoplay({"--check", replay, level}).out;
}

}  // namespace zb::test
