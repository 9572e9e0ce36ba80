// The testers' buttons of the real main screen: they are there only with --debug, OPEN LEVELS
// unlocks all thirty levels, and ERASE DATA (after its confirmation) leaves a fresh installation
// behind, whose first tap on level 1 plays the opening story again.
#include <gtest/gtest.h>

#include <fstream>

#include "scenario/prefs_dump.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

// Writes the events to a fixed name and returns its path: a second call with the same TempDir
// replaces the first replay, and the directory must outlive the run that reads it. The temporary
// stream is closed before the return.
std::string replay(const test::TempDir& tmp, const std::string& lines) {
    const std::string file = tmp.file("taps.jsonl");
    std::ofstream(file) << lines;
    return file;
}

TEST(DebugToolsScenario, OpenLevelsWorksOnlyWithTheDebugSwitch) {
    // Both passes send the same tap and expect exit code 0, so a tap on a button that is not there
    // must not fail the run.
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "--debug" : "no --debug");
        // A new directory for each pass keeps one pass's store out of the other.
        test::TempDir tmp;
        const std::string db = tmp.file("prefs.sqlite");
        std::vector<std::string> args = {"--headless", "--frames", "40", "--prefs", db, "--input",
                                         replay(tmp, R"({"frame": 10, "type": "tap", "target": "DebugTools/Buttons/OpenLevels"})"
                                                     "\n")};
        if (debug) args.push_back("--debug");
        auto run = test::runZolbar(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        nlohmann::json prefs = test::dumpPrefs(db);
        // The first and last levels plus 9 and 10, where the number gains a digit: a key written
        // without its leading zero, such as "Level9", would be caught. A missing key reads as 0.
        for (const char* key : {"Level01", "Level09", "Level10", "Level30"})
            EXPECT_EQ(prefs.value(key, 0), debug ? 1 : 0) << key << " " << prefs;
    }
}

TEST(DebugToolsScenario, EraseDataAfterItsConfirmationLeavesAFreshInstallation) {
    test::TempDir tmp;
    const std::string db = tmp.file("prefs.sqlite");
    // Storing the keys first gives the absence checks below their meaning. The first entry spells
    // out std::pair to fix the element type for the other two.
    for (auto [key, value] : {std::pair{"TotalBooks", "40"}, {"PlayFirstTime", "1"}, {"Level05", "1"}})
        ASSERT_EQ(test::runZolbar({"--prefs", db, "prefs", "set", key, value}).exitCode, 0);
    // The first tap opens the confirmation and the second, 50 frames later, presses its erase
    // button; 30 more frames remain before the run ends at 90.
    const std::string taps = replay(tmp, R"({"frame": 10, "type": "tap", "target": "DebugTools/Buttons/Erase"})"
                                         "\n"
                                         R"({"frame": 60, "type": "tap", "target": "ConfirmErase/Window/EraseButton"})"
                                         "\n");
    auto run = test::runZolbar({"--headless", "--frames", "90", "--prefs", db, "--debug", "--input", taps});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    nlohmann::json prefs = test::dumpPrefs(db);
    // Erased means absent: a key reset to 0 would still fail.
    for (const char* key : {"TotalBooks", "PlayFirstTime", "Level05"})
        EXPECT_FALSE(prefs.contains(key)) << key << " " << prefs;

    // Runs on the erased store, this time without --debug. The same replay skips the story on a
    // store that has already played it, as the fresh-install test shows, so loading the story here
    // confirms the erase from the player's side.
    auto fresh = test::runZolbar({"--headless", "--frames", "120", "--prefs", db, "--input",
                                  "tests/replays/fresh-install-to-level1.jsonl"});
    ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
    EXPECT_NE(fresh.err.find("INFO scene StoryScreenBegin loaded"), std::string::npos) << fresh.err;
}

TEST(DebugToolsScenario, TheConfirmationsCancelKeepsTheData) {
    test::TempDir tmp;
    const std::string db = tmp.file("prefs.sqlite");
    ASSERT_EQ(test::runZolbar({"--prefs", db, "prefs", "set", "TotalBooks", "40"}).exitCode, 0);
    // Same first tap and timing as in the erase test; only the second target differs, so the kept
    // data is down to the cancel button.
    const std::string taps = replay(tmp, R"({"frame": 10, "type": "tap", "target": "DebugTools/Buttons/Erase"})"
                                         "\n"
                                         R"({"frame": 60, "type": "tap", "target": "ConfirmErase/Window/CancelButton"})"
                                         "\n");
    auto run = test::runZolbar({"--headless", "--frames", "90", "--prefs", db, "--debug", "--input", taps});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The default of 0 makes a missing key fail as well as a changed one.
    EXPECT_EQ(test::dumpPrefs(db).value("TotalBooks", 0), 40);
}

}  // namespace
}  // namespace zb
