// Entry point: parses the command line and runs the game in a window or headless.
#include <exception>

#include "app/cli.hpp"
#include "platform/log.hpp"

int main(int argc, char** argv) {
    // Every reader reports its own failures; this is the last guard, so that nothing the game
    // meets ends the process with an abort instead of a line saying what went wrong.
    try {
        return zb::app::run(argc, argv);
    } catch (const std::exception& e) {
        zb::log::error("stopped by an unexpected failure: {}", e.what());
        return 1;
    }
}
