#include "app/cli.hpp"

#include <CLI/CLI.hpp>
#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <regex>

#include "app/game_session.hpp"
#include "app/object_types.hpp"
#include "app/prefs_command.hpp"
#include "app/window_run.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"

namespace zb::app {

namespace {

int fail(const std::string& line) {
    std::cerr << "zolbar: " << line << "\n";
    return 2;
}

bool readable(const std::string& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

int runHeadless(GameSession& session) {
    const long frames = session.options().frames;
    for (long i = 0; (frames < 0 || i < frames) && !session.engine().quitRequested(); ++i)
        session.frame(kHeadlessStep);
    return 0;
}

}  // namespace

int run(int argc, char** argv) {
    CLI::App cli{"Zolbar: a side-scrolling runner. With no arguments it starts the game in a window."};
    cli.set_help_flag("-h,--help", "Show this help and exit");
    RunOptions o;
    std::string size = "1280x720";
    cli.add_option("--prefs", o.prefsFile, "Use this prefs database file");
    cli.add_option("--scene", o.scene, "Start in this scene: a name, a build index or a file");
    cli.add_option("--frames", o.frames, "Exit after N frames (in a window: paced at 60 fps)")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--headless", o.headless, "No window; frames run back to back at 1/60 s");
    cli.add_option("--size", size, "Window (or headless screen) size, WxH");
    auto* input = cli.add_option("--input", o.inputFile, "Replay input from this JSON Lines file");
    auto* record = cli.add_option("--record", o.recordFile, "Record input to this JSON Lines file");
    input->excludes(record);
    cli.add_option("--seed", o.seed, "Seed the random source");
    cli.add_flag("--debug", o.debug, "Show the testers' buttons on the menus");
    auto* shot = cli.add_option("--screenshot", o.screenshotFile, "Save a frame as PNG");
    cli.add_option("--at-frame", o.screenshotFrame, "The frame --screenshot saves")
        ->needs(shot)
        ->check(CLI::NonNegativeNumber);

    auto* prefsCmd = cli.add_subcommand("prefs", "Read and write the prefs store: dump | get KEY | "
                                                 "set KEY VALUE [--string] | delete-all");
    prefsCmd->prefix_command();
    auto* typesCmd = cli.add_subcommand(
        "object-types", "Write the level editor's object types, made from the templates: FILE");
    typesCmd->prefix_command();

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        return fail(e.what());
    }

    if (*prefsCmd) {
        std::string file = o.prefsFile.empty() ? Prefs::defaultPath() : o.prefsFile;
        return runPrefsCommand(file, prefsCmd->remaining(), std::cout, std::cerr);
    }
    if (*typesCmd) return runObjectTypesCommand(typesCmd->remaining(), std::cout, std::cerr);

    std::smatch m;
    std::regex sizeFormat(R"((\d{2,5})x(\d{2,5}))");
    if (!std::regex_match(size, m, sizeFormat)) return fail("--size must be WxH, e.g. 1280x720");
    o.width = std::stoi(m[1]);
    o.height = std::stoi(m[2]);
    if (!o.inputFile.empty() && !readable(o.inputFile))
        return fail("cannot read the input file '" + o.inputFile + "'");
    if (o.headless && o.frames < 0) return fail("--headless needs --frames N");
    if (o.headless && !o.screenshotFile.empty())
        return fail("--screenshot needs a window (run it under Xvfb without --headless)");
    if (!o.screenshotFile.empty() && o.screenshotFrame < 0) o.screenshotFrame = 0;

    GameSession session(o);
    std::string error;
    if (!session.start(error)) return error.empty() ? 2 : fail(error);
    return o.headless ? runHeadless(session) : runWindowed(session);
}

}  // namespace zb::app
