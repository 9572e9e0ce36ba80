// Every shipped map (any .tmj under assets/: the levels, and whatever else is made as a map),
// saved again by the level editor's command line, plays the same: each replay of the map
// (tests/replays/<map name in lower case>-*.jsonl) and a run without input end with the same log
// and the same prefs as from the map in the tree. The saved maps sit in a copy of the assets
// folder (the rest linked), so that they keep their paths and build indices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 3600;  // a minute of play: longer than any replay's level

std::vector<fs::path> filesIn(const fs::path& dir, const std::string& prefix, const std::string& ext) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (e.is_regular_file() && name.starts_with(prefix) && name.ends_with(ext))
            out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The editor runs without a display and with its settings in the temporary folder.
bool saveWithTiled(const test::TempDir& tmp, const fs::path& from, const fs::path& to, std::string& log) {
    std::string home = tmp.file("tiled-home");
    fs::create_directories(home + "/run");
    fs::permissions(home + "/run", fs::perms::owner_all);
    std::string cmd = "QT_QPA_PLATFORM=offscreen HOME=" + test::shellQuote(home) +
                      " XDG_CONFIG_HOME=" + test::shellQuote(home + "/config") +
                      " XDG_RUNTIME_DIR=" + test::shellQuote(home + "/run") +
                      " tiled --export-map json " + test::shellQuote(from.string()) + " " +
                      test::shellQuote(to.string()) + " > " + test::shellQuote(tmp.file("tiled.log")) +
                      " 2>&1";
    int status = std::system(cmd.c_str());
    log = cmd;
    return status == 0 && fs::exists(to);
}

struct Outcome {
    test::RunResult game;
    std::string prefs;
};

Outcome play(const test::TempDir& tmp, const std::string& assets, const std::string& map,
             const std::string& replay, const std::string& tag) {
    if (assets.empty()) unsetenv("ZOLBAR_ASSETS");
    else setenv("ZOLBAR_ASSETS", assets.c_str(), 1);
    std::string db = tmp.file(tag + ".sqlite");
    std::vector<std::string> args = {"--headless", "--frames", std::to_string(kFrames), "--prefs",
                                     db, "--seed", "3", "--scene", map};
    if (!replay.empty()) args.insert(args.end(), {"--input", replay});
    Outcome o;
    o.game = test::runZolbar(args);
    o.prefs = test::runZolbar({"--prefs", db, "prefs", "dump"}).out;
    unsetenv("ZOLBAR_ASSETS");
    return o;
}

// The assets folder again under `to`: the maps saved by the editor, everything else linked.
void mirrorWithSavedMaps(const test::TempDir& tmp, const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from)) {
        fs::path target = to / e.path().filename();
        if (e.is_directory()) {
            bool holdsMaps = false;
            for (const auto& f : fs::recursive_directory_iterator(e.path()))
                holdsMaps = holdsMaps || f.path().extension() == ".tmj";
            if (holdsMaps) mirrorWithSavedMaps(tmp, e.path(), target);
            else fs::create_directory_symlink(e.path(), target);
        } else if (e.path().extension() == ".tmj") {
            std::string tiledCommand;
            ASSERT_TRUE(saveWithTiled(tmp, e.path(), target, tiledCommand))
                << e.path() << ": the editor could not save it: " << tiledCommand;
        } else {
            fs::create_symlink(e.path(), target);
        }
    }
}

TEST(TiledRoundTrip, EveryShippedMapSavedByTheEditorPlaysTheSame) {
    ASSERT_EQ(std::system("command -v tiled > /dev/null"), 0)
        << "the level editor is missing: install it with scripts/install-deps.sh";
    test::TempDir tmp;
    fs::path source = fs::absolute("assets");
    fs::path copy = tmp.path / "assets";
    mirrorWithSavedMaps(tmp, source, copy);
    if (HasFatalFailure()) return;

    std::vector<fs::path> maps;
    for (const auto& e : fs::recursive_directory_iterator(source))
        if (e.is_regular_file() && e.path().extension() == ".tmj") maps.push_back(e.path());
    std::sort(maps.begin(), maps.end());
    ASSERT_FALSE(maps.empty());
    for (const fs::path& map : maps) {
        // By its path inside the assets folder, which both folders resolve the same way.
        std::string scene = fs::relative(map, source).generic_string();
        std::vector<std::string> replays = {""};
        for (const fs::path& r : filesIn("tests/replays", lower(map.stem().string()) + "-", ".jsonl"))
            replays.push_back(r.string());
        for (size_t i = 0; i < replays.size(); ++i) {
            const std::string& replay = replays[i];
            SCOPED_TRACE(scene + (replay.empty() ? " without input" : " with " + replay));
            std::string run = map.stem().string() + "-" + std::to_string(i);
            Outcome original = play(tmp, "", scene, replay, run + "-original");
            Outcome saved = play(tmp, copy.string(), scene, replay, run + "-saved");
            ASSERT_EQ(original.game.exitCode, 0) << original.game.err;
            EXPECT_EQ(saved.game.exitCode, 0) << saved.game.err;
            EXPECT_EQ(saved.game.err, original.game.err);
            EXPECT_EQ(saved.prefs, original.prefs);
        }
    }
}

}  // namespace
}  // namespace zb
