#include "platform/gfx/startup_trace.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace zb::gfx {

void startupMark(const char* phase) {
    static const bool on = std::getenv("ZOLBAR_STARTUP_TRACE") != nullptr;
    if (!on) return;
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    std::fprintf(stderr, "startup %s %lld\n", phase, static_cast<long long>(us));
}

}  // namespace zb::gfx
