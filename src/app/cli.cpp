#include "app/cli.hpp"

#include <CLI/CLI.hpp>
#include <SDL.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>

#include "app/game_session.hpp"
#include "app/object_types.hpp"
#include "app/prefs_command.hpp"
#include "app/window_run.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/window_runner.hpp"

namespace zb::app {

namespace {

// A run of more frames than this (six months at 60 fps) is a typing mistake.
constexpr uint64_t kMaxFrames = 1'000'000'000;
// Window (and headless screen) sides in pixels.
constexpr uint64_t kMinSide = 16;
constexpr uint64_t kMaxSide = 16384;

// Returns the exit status, so that a caller can report and leave in one statement.
int fail(const std::string& line) {
    std::cerr << "zolbar: " << line << "\n";
    return 2;
}

// Why a replay file cannot be read, in the words a scene file gets; empty when it can be.
std::string unreadableInput(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (!fs::exists(st)) return "no such file";
    if (fs::is_directory(st)) return "is a directory, not a file";
    if (!fs::is_regular_file(st)) return "is not a regular file (a device, pipe or socket)";
    if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
        std::fclose(f);
        return {};
    }
    return "cannot be opened (" + std::string(std::strerror(errno)) + ")";
}

int runHeadless(GameSession& session) {
    // A negative count means no limit, though run() refuses that for a headless run. The loop
    // tests before each frame, so 0 runs none, and a quit request ends it early.
    const long frames = session.options().frames;
    for (long i = 0; (frames < 0 || i < frames) && !session.engine().quitRequested(); ++i)
        session.frame(kHeadlessStep);
    return 0;
}

// A whole number written in plain decimal digits, at most `max`; nothing for anything else (a
// sign, an exponent, a fraction, a space, too many digits).
std::optional<uint64_t> wholeNumber(const std::string& text, uint64_t max) {
    // from_chars alone would stop at the first odd character and still succeed, reading "1e3" as
    // 1; this test refuses such text whole.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // ec catches values too large for 64 bits, such as twenty nines; the comparison with max
    // catches those that fit but exceed the option's own limit.
    if (ec != std::errc() || end != text.data() + text.size() || v > max) return std::nullopt;
    return v;
}

std::string numberError(const char* option, const std::string& text, uint64_t max) {
    return std::string(option) + " takes a whole number from 0 to " + std::to_string(max) +
           " (got '" + text + "')";
}

// Reads the numbers the options were given as text; false with `error` set for a bad one.
bool readNumbers(const std::string& frames, const std::string& atFrame, const std::string& seed,
                 RunOptions& o, std::string& error) {
    // Ties an option to its text, its limit and the place its value goes, so that one loop can
    // treat them alike. The text is a reference and must outlive the table.
    struct Number {
        const char* option;
        const std::string& text;
        uint64_t max;
        std::function<void(uint64_t)> store;
    };
    // The frame limit of 1,000,000,000 also keeps the casts to long in range where long has 32
    // bits.
    const Number numbers[] = {
        {"--frames", frames, kMaxFrames, [&](uint64_t v) { o.frames = long(v); }},
        {"--at-frame", atFrame, kMaxFrames, [&](uint64_t v) { o.screenshotFrame = long(v); }},
        {"--seed", seed, std::numeric_limits<uint64_t>::max(), [&](uint64_t v) { o.seed = v; }},
    };
    for (const Number& n : numbers) {
        // Empty text stands for an option that was not given, so the default in RunOptions stays.
        if (n.text.empty()) continue;
        auto v = wholeNumber(n.text, n.max);
        if (!v) {
            error = numberError(n.option, n.text, n.max);
            return false;
        }
        // Values ahead of a bad one are already stored when the function fails, so the options
        // must not be used after false.
        n.store(*v);
    }
    return true;
}

// WxH in pixels, each side within the sizes a window can have.
bool readSize(const std::string& size, RunOptions& o, std::string& error) {
    const auto x = size.find('x');
    // Plain numbers (0: none), not optionals: GCC 12 at -Os takes a disengaged optional's value
    // for read uninitialised (-Wmaybe-uninitialized) and a MinSizeRel build stops there.
    const uint64_t w = x == std::string::npos ? 0 : wholeNumber(size.substr(0, x), kMaxSide).value_or(0);
    const uint64_t h = x == std::string::npos ? 0 : wholeNumber(size.substr(x + 1), kMaxSide).value_or(0);
    if (w < kMinSide || h < kMinSide) {
        error = "--size must be WxH, each side from " + std::to_string(kMinSide) + " to " +
                std::to_string(kMaxSide) + " pixels, e.g. 1280x720 (got '" + size + "')";
        return false;
    }
    o.width = int(w);
    o.height = int(h);
    return true;
}

}  // namespace

int run(int argc, char** argv) {
    CLI::App cli{"Zolbar: a side-scrolling runner. With no arguments it starts the game in a window."};
    cli.set_help_flag("-h,--help", "Show this help and exit");
    RunOptions o;
    std::string size = "1280x720";
    cli.add_option("--prefs", o.prefsFile, "Use this prefs database file");
    cli.add_option("--scene", o.scene, "Start in this scene: a name, a build index or a file");
    // Numbers are read as text and converted here, so that a bad one gets a plain message.
    std::string frames, atFrame, seed;
    cli.add_option("--frames", frames, "Exit after N frames (in a window: paced at 60 fps)")
        ->type_name("N");
    cli.add_flag("--headless", o.headless, "No window; frames run back to back at 1/60 s");
    cli.add_option("--size", size, "Window (or headless screen) size, WxH");
    auto* input = cli.add_option("--input", o.inputFile, "Replay input from this JSON Lines file");
    auto* record = cli.add_option("--record", o.recordFile, "Record input to this JSON Lines file");
    input->excludes(record);
    cli.add_option("--seed", seed, "Seed the random source")->type_name("N");
    cli.add_flag("--debug", o.debug, "Show the testers' buttons on the menus");
    auto* shot = cli.add_option("--screenshot", o.screenshotFile,
                                "Save a frame as PNG; without --frames the run ends with it");
    cli.add_option("--at-frame", atFrame, "The frame --screenshot saves")
        ->needs(shot)
        ->type_name("N");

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

    std::string error;
    if (!readNumbers(frames, atFrame, seed, o, error) || !readSize(size, o, error))
        return fail(error);
    if (!o.inputFile.empty())
        if (std::string why = unreadableInput(o.inputFile); !why.empty())
            return fail("cannot read the input file '" + o.inputFile + "': " + why);
    if (o.headless && o.frames < 0) return fail("--headless needs --frames N");
    if (o.headless && !o.screenshotFile.empty())
        return fail("--screenshot needs a window (run it under Xvfb without --headless)");
    if (!o.screenshotFile.empty() && o.screenshotFrame < 0) o.screenshotFrame = 0;
    // A picture is what the run is for: one that would go on playing after it is a process left behind.
    if (!o.screenshotFile.empty() && o.frames < 0) o.frames = o.screenshotFrame + 1;
    if (!o.screenshotFile.empty() && o.frames >= 0 && o.screenshotFrame >= o.frames)
        return fail(
            "--at-frame " + std::to_string(o.screenshotFrame) +
            " is past the end of the run: --frames " + std::to_string(o.frames) +
            (o.frames == 0 ? " runs none" : " runs frames 0 to " + std::to_string(o.frames - 1)));

    // Before the session: a run that cannot show its window stops here with one line.
    std::optional<VideoProbe> video;
    if (!o.headless) {
        video.emplace();
        if (!video->problem().empty()) return fail(video->problem());
    }
    auto session = std::make_unique<GameSession>(o);
    if (!session->start(error)) return error.empty() ? 2 : fail(error);
    return o.headless ? runHeadless(*session) : runWindowed(std::move(session));
}

}  // namespace zb::app
