// The music switch of the main screen's settings drawer through the real program: switched off,
// it stays off after a restart, and the next tap switches it on from there.
#include <gtest/gtest.h>

#include <fstream>

#include "scenario/prefs_dump.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

TEST(SettingsMusicScenario, TheSwitchIsKeptAfterARestart) {
    test::TempDir tmp;
    const std::string db = tmp.file("prefs.sqlite");
    const std::string taps = tmp.file("music.jsonl");
    std::ofstream(taps) << R"({"frame": 10, "type": "tap", "target": "SettingsWindow/Gear"})" << "\n"
                        << R"({"frame": 50, "type": "tap", "target": "SettingsWindow/Sound"})" << "\n";
    auto run = [&](const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"--headless", "--frames", "70", "--prefs", db};
        args.insert(args.end(), extra.begin(), extra.end());
        auto r = test::runZolbar(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return test::dumpPrefs(db).value("GameSettings", std::string("<absent>"));
    };
    EXPECT_EQ(run({"--input", taps}), R"({"Music": "False"})");
    EXPECT_EQ(run({}), R"({"Music": "False"})") << "a restart keeps the music off";
    EXPECT_EQ(run({"--input", taps}), R"({"Music": "True"})");
}

}  // namespace
}  // namespace zb
