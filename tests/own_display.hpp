// A private X display for one window test. Under `ctest -j` every test shares the display of
// the xvfb-run around it, and windows of other tests appearing under its pointer send this
// one motion and focus events that the test did not make. Its own Xvfb has no other windows.
// Without Xvfb on the machine the test keeps the display it was given.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zb::test {

class OwnDisplay {
  public:
    explicit OwnDisplay(const char* screen = "1280x720x24") {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            // Xvfb picks a free display number itself and writes it to the pipe when ready.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            stop();
            return;
        }
        if (const char* old = std::getenv("DISPLAY")) previous_ = old;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        active_ = true;
    }
    ~OwnDisplay() {
        if (active_) {
            if (previous_) setenv("DISPLAY", previous_->c_str(), 1);
            else unsetenv("DISPLAY");
        }
        stop();
    }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    bool active() const { return active_; }

  private:
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    bool active_ = false;
    std::optional<std::string> previous_;
};

}  // namespace zb::test
