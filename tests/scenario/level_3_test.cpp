// Level 3 played headless to its time machine: the first air box is kicked open and the first
// ground box slammed open, the angel pulls in the arc of books out of reach on foot, the Magen
// David's ride breaks the next box, and the Hand of God carries the hero from the wide pit to
// the machine. All books and challahs make all three stars; level 4 is unlocked.
#include <gtest/gtest.h>

#include <sstream>

#include "scenario/prefs_dump.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

TEST(Level3, FinishingWithThePowerUpsUnlocksLevel4WithThreeStars) {
    test::TempDir tmp;
    std::string db = tmp.file("prefs.sqlite");
    test::RunResult game =
        test::runZolbar({"--headless", "--frames", "1500", "--prefs", db, "--seed", "3", "--scene",
                         "3", "--input", "tests/replays/level3-finish.jsonl"});
    ASSERT_EQ(game.exitCode, 0) << game.err;
    std::istringstream lines(game.err);
    for (std::string line; std::getline(lines, line);)
        for (const char* bad : {"ERROR", "no receiver", "unknown state", "missing template"})
            EXPECT_EQ(line.find(bad), std::string::npos) << line;
    nlohmann::json prefs = test::dumpPrefs(db);
    EXPECT_EQ(prefs.value("Level04", 0), 1) << prefs;
    EXPECT_EQ(test::recordIn(prefs, "Mission3"),
              (nlohmann::json{{"Star1", "True"}, {"Star2", "True"}, {"Star3", "True"}}))
        << prefs;
    EXPECT_EQ(prefs.value("TotalBooks", -1), 19) << prefs;
}

}  // namespace
}  // namespace zb
