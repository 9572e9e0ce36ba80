// Entry point: parses the command line and runs the game in a window or headless.
#include "app/cli.hpp"

int main(int argc, char** argv) { return zb::app::run(argc, argv); }
