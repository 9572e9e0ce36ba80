// The backend as its own program, zolbar-server, for tests whose fault lies in the server:
// started on a free loopback port with a database in a folder of its own, stopped (and its
// stderr kept) when the object goes.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scenario/run_zolbar.hpp"

namespace zb::test {

inline std::string serverBinary() {
    if (const char* bin = std::getenv("ZOLBAR_SERVER")) return bin;
    return ZOLBAR_SERVER_PATH;
}

class ServerProcess {
  public:
    // `args` follow --db and --port; the program runs with the usual umask of 022, so what it
    // makes owner-only it makes so itself.
    explicit ServerProcess(const std::vector<std::string>& args = {}) {
        int out[2];
        if (::pipe(out) != 0) return;
        const std::string db = dbFile(), err = dir.file("stderr");
        std::vector<std::string> argv = {serverBinary(), "--db", db, "--port", "0"};
        argv.insert(argv.end(), args.begin(), args.end());
        pid_ = ::fork();
        if (pid_ == 0) {
            ::umask(022);
            ::dup2(out[1], 1);
            if (std::FILE* e = std::fopen(err.c_str(), "w")) ::dup2(::fileno(e), 2);
            ::close(out[0]);
            std::vector<char*> raw;
            for (auto& a : argv) raw.push_back(a.data());
            raw.push_back(nullptr);
            ::execv(raw[0], raw.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The program prints its address once it listens.
        std::string line;
        char ch;
        while (::read(out[0], &ch, 1) == 1 && ch != '\n') line += ch;
        ::close(out[0]);
        url_ = line;
    }
    ~ServerProcess() { stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // "http://127.0.0.1:PORT", empty when the program did not start.
    const std::string& url() const { return url_; }
    std::string host() const { return "127.0.0.1"; }
    int port() const { return url_.empty() ? 0 : std::stoi(url_.substr(url_.rfind(':') + 1)); }
    std::string dbFile() const { return dir.file("backend.sqlite"); }
    std::string file(const std::string& name) const { return dir.file(name); }
    // Stops the program (SIGTERM, as a service manager would) and answers its exit status.
    int stop() {
        if (pid_ <= 0) return exit_;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
        exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exit_;
    }
    // What the program wrote to stderr so far.
    std::string err() const {
        std::ifstream in(dir.file("stderr"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The resident memory of the program in kB (from /proc).
    long residentKb() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
        for (std::string l; std::getline(in, l);)
            if (l.rfind("VmRSS:", 0) == 0) return std::stol(l.substr(6));
        return -1;
    }
    pid_t pid() const { return pid_; }

  private:
    TempDir dir;
    pid_t pid_ = 0;
    int exit_ = -1;
    std::string url_;
};

}  // namespace zb::test
