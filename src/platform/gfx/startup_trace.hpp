// Marks on the way to the first presented frame, for bench/startup.sh.
#pragma once

namespace zb::gfx {

// With ZOLBAR_STARTUP_TRACE set, writes "startup <phase> <microseconds since the epoch> <CPU
// microseconds of the process so far>" to stderr, so the benchmark can split a start into
// phases against the time it launched us.
void startupMark(const char* phase);

}  // namespace zb::gfx
