// Runs the zolbar program as a child process, for tests of the command line and of whole
// headless runs.
#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace zb::test {

struct RunResult {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
    std::vector<std::string> errLines() const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
};

inline std::string zolbarBinary() {
    if (const char* bin = std::getenv("ZOLBAR_BIN")) return bin;
    return ZOLBAR_BIN_PATH;
}

inline std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A fresh, empty temporary folder that is removed with this object.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zolbar-test-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// `prefix` runs the program through another command (e.g. one that changes the user).
inline RunResult runZolbar(const std::vector<std::string>& args,
                           const std::vector<std::string>& prefix = {}) {
    TempDir tmp;
    std::string cmd;
    for (const auto& p : prefix) cmd += shellQuote(p) + " ";
    cmd += shellQuote(zolbarBinary());
    for (const auto& a : args) cmd += " " + shellQuote(a);
    cmd += " > " + shellQuote(tmp.file("out")) + " 2> " + shellQuote(tmp.file("err"));
    RunResult r;
    int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](const std::string& f) {
        std::FILE* fp = std::fopen(f.c_str(), "rb");
        std::string s;
        if (!fp) return s;
        std::array<char, 4096> buf;
        size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), fp)) > 0) s.append(buf.data(), n);
        std::fclose(fp);
        return s;
    };
    r.out = slurp(tmp.file("out"));
    r.err = slurp(tmp.file("err"));
    return r;
}

}  // namespace zb::test
