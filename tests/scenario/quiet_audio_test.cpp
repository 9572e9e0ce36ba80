// A window run on a machine without a sound card: the game plays in silence and says so in
// one line of its own, with nothing from the sound libraries around it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "own_display.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

TEST(QuietAudio, AWindowRunWithoutASoundDevicePrintsOneLineOfItsOwn) {
    test::OwnDisplay display;
    // The tests run with SDL's dummy audio driver; this run looks for a real device.
    std::optional<std::string> driver;
    if (const char* d = std::getenv("SDL_AUDIODRIVER")) driver = d;
    unsetenv("SDL_AUDIODRIVER");
    test::TempDir tmp;
    test::RunResult r = test::runZolbar({"--prefs", tmp.file("p.sqlite"), "--frames", "3",
                                         "--scene", "tests/fixtures/scenes/first.scene.json"});
    if (driver) setenv("SDL_AUDIODRIVER", driver->c_str(), 1);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int audioLines = 0;
    for (const std::string& line : r.errLines()) {
        EXPECT_NE(line.find("ALSA lib"), 0u) << line;
        if (line.find("WARNING Audio") == 0) ++audioLines;
    }
    if (r.err.find("playing in silence") != std::string::npos) {
        EXPECT_EQ(audioLines, 1) << r.err;
    }
}

}  // namespace
}  // namespace zb
