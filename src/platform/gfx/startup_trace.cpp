#include "platform/gfx/startup_trace.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace zb::gfx {

void startupMark(const char* phase) {
    static const bool on = std::getenv("ZOLBAR_STARTUP_TRACE") != nullptr;
    if (!on) return;
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    // CPU time of every thread so far: on a busy machine it shows what the start costs us, where
    // the time on the clock also holds the waits for a core.
    long long cpu = -1;
#ifdef CLOCK_PROCESS_CPUTIME_ID
    timespec ts{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) == 0)
        cpu = static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
#endif
    std::fprintf(stderr, "startup %s %lld %lld\n", phase, static_cast<long long>(us), cpu);
}

}  // namespace zb::gfx
