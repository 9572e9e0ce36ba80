// A new player's first minute through the real program: it opens on the main screen, PLAY leads
// to the level grid, the first tap on level 1 shows the opening story and the story goes on into
// level 1; the next time, level 1 starts at once.
#include <gtest/gtest.h>

#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

// The scenes loaded, in order, from the run's log.
std::vector<std::string> scenesLoaded(const test::RunResult& r) {
    std::vector<std::string> out;
    const std::string prefix = "INFO scene ", suffix = " loaded";
    for (const std::string& line : r.errLines())
        if (line.rfind(prefix, 0) == 0 && line.size() > prefix.size() + suffix.size() &&
            line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(line.substr(prefix.size(), line.size() - prefix.size() - suffix.size()));
    return out;
}

TEST(FreshInstall, MainScreenGridStoryLevel1ThenStraightToLevel1) {
    test::TempDir tmp;
    const std::string db = tmp.file("prefs.sqlite");
    const std::string replay = "tests/replays/fresh-install-to-level1.jsonl";
    auto first = test::runZolbar({"--headless", "--frames", "400", "--prefs", db, "--input", replay});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(scenesLoaded(first),
              (std::vector<std::string>{"MainScreen", "LevelsMenu", "StoryScreenBegin", "Level1"}))
        << first.err;
    auto get = [&](const char* key) {
        return test::runZolbar({"--prefs", db, "prefs", "get", key}).out;
    };
    EXPECT_EQ(get("PlayFirstTime"), "1\n");
    EXPECT_EQ(get("StoryScreenBeginReturn"), "1\n");

    auto again = test::runZolbar({"--headless", "--frames", "60", "--prefs", db, "--input", replay});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(scenesLoaded(again), (std::vector<std::string>{"MainScreen", "LevelsMenu", "Level1"}))
        << again.err;
}

}  // namespace
}  // namespace zb
