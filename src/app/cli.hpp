// The command line: options, the prefs subcommands, and the run they start.
#pragma once

namespace zb::app {

int run(int argc, char** argv);

}  // namespace zb::app
