// The last story level leads into the closing story: finishing level 30 and pressing the end
// menu's next-level button opens "StoryScreenEnd", not a level 31 or the level grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

TEST(LastLevel, NextLevelButtonAfterLevel30OpensTheClosingStory) {
    test::TempDir tmp;
    std::ifstream route("tests/replays/level30-finish.jsonl");
    ASSERT_TRUE(route.good());
    std::stringstream events;
    int last = 0;
    for (std::string line; std::getline(route, line);) {
        events << line << '\n';
        const auto e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_object()) last = std::max(last, e.value("frame", 0));
    }
    // The end menu opens some seconds after the end trigger: press the button once a second
    // until well after that (a press while the menu is hidden does nothing).
    const std::string button = R"("type": "pointer", "target": "MenuEndButtons/NextLevelButton")";
    for (int frame = last + 300; frame <= last + 1500; frame += 60) {
        events << R"({"frame": )" << frame << ", " << button << R"(, "down": true})" << '\n';
        events << R"({"frame": )" << frame + 2 << ", " << button << R"(, "down": false})" << '\n';
    }
    const std::string replay = tmp.file("next.jsonl");
    std::ofstream(replay) << events.str();
    auto run = test::runZolbar({"--headless", "--frames", std::to_string(last + 1560), "--prefs",
                                tmp.file("prefs.sqlite"), "--seed", "3", "--scene", "30", "--input", replay});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("INFO scene StoryScreenEnd loaded"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("ERROR"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace zb
