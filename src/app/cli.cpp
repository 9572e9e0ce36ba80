#include "app/cli.hpp"

#include <CLI/CLI.hpp>

namespace zb::app {

int run(int argc, char** argv) {
    CLI::App cli{"Zolbar"};
    CLI11_PARSE(cli, argc, argv);
    return 0;
}

}  // namespace zb::app
