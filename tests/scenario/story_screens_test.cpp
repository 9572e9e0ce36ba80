// The opening story in the real program: taps anywhere on the screen turn its pages, and the
// tap on the last page opens the scene it was opened for.
#include <gtest/gtest.h>

#include <fstream>

#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

TEST(StoryScreenScenario, TapsTurnThePagesAndTheLastOneLeaves) {
    struct Case {
        const char* returnValue;  // "StoryScreenBeginReturn"
        int taps;
        const char* loaded;       // the scene loaded after the story, or "" for none
    };
    for (const Case& c : {Case{"1", 3, ""}, Case{"1", 4, "Level1"}, Case{"0", 4, "MainScreen"}}) {
        SCOPED_TRACE(std::string(c.returnValue) + ", " + std::to_string(c.taps) + " taps");
        test::TempDir tmp;
        const std::string db = tmp.file("prefs.sqlite");
        ASSERT_EQ(test::runZolbar({"--prefs", db, "prefs", "set", "StoryScreenBeginReturn", c.returnValue})
                      .exitCode,
                  0);
        const std::string taps = tmp.file("taps.jsonl");
        std::ofstream out(taps);
        for (int i = 0; i < c.taps; ++i)
            out << R"({"frame": )" << 10 + 10 * i << R"(, "type": "tap", "x": 900, "y": 300})" << "\n";
        out.close();
        auto run = test::runZolbar({"--headless", "--frames", "80", "--prefs", db, "--scene",
                                    "StoryScreenBegin", "--input", taps});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find("INFO scene StoryScreenBegin loaded"), std::string::npos);
        if (*c.loaded)
            EXPECT_NE(run.err.find(std::string("INFO scene ") + c.loaded + " loaded"), std::string::npos)
                << run.err;
        else
            EXPECT_EQ(run.err.find("INFO scene Level1 loaded"), std::string::npos) << run.err;
        // Level 1 names its own known missing templates; the story itself logs no error.
        const std::string story = run.err.substr(0, run.err.find("INFO scene Level1 loaded"));
        EXPECT_EQ(story.find("ERROR"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace zb
