// Every shipped map (any .tmj under assets/: the levels, and whatever else is made as a map),
// saved again by the level editor's command line, plays the same (one case per map, so that
// they run side by side): each replay of the map
// (tests/replays/<map name in lower case>-*.jsonl) and a run without input end with the same log
// and the same prefs as from the map in the tree. The saved maps sit in a copy of the assets
// folder (the rest linked), so that they keep their paths and build indices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "case_name.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 12000;  // over three minutes of play: longer than any level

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

// The assets folder again under `to`, everything linked but `map`, which the editor saves.
void mirrorWithSavedMap(const test::TempDir& tmp, const fs::path& from, const fs::path& to, const fs::path& map) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from)) {
        fs::path target = to / e.path().filename();
        if (e.is_directory()) {
            const std::string dir = e.path().generic_string() + "/";
            if (map.generic_string().starts_with(dir)) mirrorWithSavedMap(tmp, e.path(), target, map);
            else fs::create_directory_symlink(e.path(), target);
        } else if (e.path() == map) {
            std::string tiledCommand;
            ASSERT_TRUE(saveWithTiled(tmp, e.path(), target, tiledCommand))
                << e.path() << ": the editor could not save it: " << tiledCommand;
        } else {
            fs::create_symlink(e.path(), target);
        }
    }
}

std::vector<fs::path> shippedMaps() {
    std::vector<fs::path> maps;
    if (!fs::is_directory("assets")) return maps;
    for (const auto& e : fs::recursive_directory_iterator(fs::absolute("assets")))
        if (e.is_regular_file() && e.path().extension() == ".tmj") maps.push_back(e.path());
    std::sort(maps.begin(), maps.end());
    return maps;
}

class TiledRoundTrip : public ::testing::TestWithParam<fs::path> {};

TEST_P(TiledRoundTrip, TheMapSavedByTheEditorPlaysTheSame) {
    ASSERT_EQ(std::system("command -v tiled > /dev/null"), 0)
        << "the level editor is missing: install it with scripts/install-deps.sh";
    const fs::path& map = GetParam();
    test::TempDir tmp;
    fs::path source = fs::absolute("assets");
    fs::path copy = tmp.path / "assets";
    mirrorWithSavedMap(tmp, source, copy, map);
    if (HasFatalFailure()) return;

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

TEST(TiledRoundTripMaps, TheAssetsShipMaps) { EXPECT_FALSE(shippedMaps().empty()); }

INSTANTIATE_TEST_SUITE_P(Maps, TiledRoundTrip, ::testing::ValuesIn(shippedMaps()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                             return test::caseName(fs::relative(info.param, fs::absolute("assets")).string());
                         });

}  // namespace
}  // namespace zb
