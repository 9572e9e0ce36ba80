// The player's journey as a player makes it, in the game's window: taps on the screens and text
// typed into their fields, from replays of two devices. Both prefs files lie in one folder, so
// both runs use the same embedded backend; each device has its own user data folder, and with it
// its own device id and no settings file (a fresh machine).
//
// The replays leave each network call well over a second before the next tap. A tap on a screen
// that is not there is logged ("Replay: frame N: no screen image ..."): the test then shows the
// run's whole log, which says which call was slow or failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "own_display.hpp"
#include "scenario/prefs_dump.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

const std::string kReplays = std::string(ZOLBAR_SOURCE_DIR) + "/tests/replays/";

// The first of `lines` that the log lacks, looking for each after the one before; empty if all
// are there in order.
std::string missingInOrder(const std::string& log, const std::vector<std::string>& lines) {
    std::size_t at = 0;
    for (const std::string& line : lines) {
        std::size_t found = log.find(line, at);
        if (found == std::string::npos) return line;
        at = found + line.size();
    }
    return {};
}

// The id after "Logged In as: " in a log, or empty.
std::string signedInAs(const std::string& log) {
    const std::string mark = "Logged In as: ";
    std::size_t at = log.find(mark);
    if (at == std::string::npos) return {};
    at += mark.size();
    return log.substr(at, log.find('\n', at) - at);
}

struct Device {
    const test::TempDir& folder;
    std::string name;
    std::string prefs() const { return folder.file(name + ".sqlite"); }

    test::RunResult play(const std::string& replay, int frames) const {
        return test::runZolbar({"--prefs", prefs(), "--input", kReplays + replay, "--frames",
                                std::to_string(frames)},
                               {"env", "XDG_DATA_HOME=" + folder.file(name + "-user-data")});
    }
    void set(const std::string& key, const std::string& value, bool text = false) const {
        std::vector<std::string> args{"--prefs", prefs(), "prefs", "set", key, value};
        if (text) args.push_back("--string");
        ASSERT_EQ(test::runZolbar(args).exitCode, 0) << key;
    }
};

void expectPlayed(const test::RunResult& run, const std::vector<std::string>& lines) {
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("INFO Window "), std::string::npos) << "not in a window:\n" << run.err;
    EXPECT_EQ(run.err.find("Replay: frame"), std::string::npos) << run.err;
    EXPECT_EQ(missingInOrder(run.err, lines), "") << run.err;
}

TEST(PlayerJourneyInAWindow, GuestThenEmailThenASecondDeviceFindsEverythingAndTheNameIsOnTheBoard) {
    test::OwnDisplay display;
    test::TempDir folder;
    Device first{folder, "first"}, second{folder, "second"};
    // What the first device has played before it ever signs in.
    // The upgrades below cost 6750 books, which the account pays once it holds the books.
    first.set("TotalBooks", "7950");
    for (int level = 1; level <= 5; ++level) first.set("Level0" + std::to_string(level), "1");
    first.set("EndlessRunnerTotalScore", "4321");
    first.set("StoreData", R"({"MagnetDuration": "3", "TotalLives": "3", "KickUnlock": "True"})",
              true);

    // The main screen's sign-in button; play as guest (the books go up to the new account);
    // back, and the sign-in screen again: the e-mail and password typed, sign in, an unknown
    // e-mail opens the register panel; the password confirmed, register. Then the leaderboard:
    // the name typed into the pop-up, and the best run posted.
    test::RunResult one = first.play("journey-first-device.jsonl", 1140);
    expectPlayed(one, {"scene DemoScene2 loaded", "Logged In as: ", "Books on the account: 7950",
                       "scene DemoScene2 loaded", "HTTP status 400", "Logged In as: ",
                       "scene LeaderBoard loaded", "The player's display name is now: Mira",
                       "UpdateStatistic (UpdateStatistic) completed.",
                       "Score List shows best_time: 1 Mira 4321"});
    const std::string account = signedInAs(one.err);
    nlohmann::json before = test::dumpPrefs(first.prefs());
    EXPECT_EQ(before.value("PlayFabAuthType", 0), 3) << "signed in by e-mail";
    EXPECT_EQ(before.value("PlayerNamePicked", 0), 1);

    // A fresh device: the sign-in screen, the same e-mail and password, continue, the board.
    test::RunResult two = second.play("journey-second-device.jsonl", 380);
    expectPlayed(two, {"scene DemoScene2 loaded", "Logged In as: " + account,
                       "scene LeaderBoard loaded", "Score List shows best_time: 1 Mira 4321"});
    nlohmann::json after = test::dumpPrefs(second.prefs());
    EXPECT_EQ(after.value("TotalBooks", 0), 7950);
    EXPECT_EQ(after.value("Level05", 0), 1);
    EXPECT_FALSE(after.contains("Level06"));
    nlohmann::json store = test::recordIn(after, "StoreData");
    ASSERT_TRUE(store.is_object()) << after.dump();
    EXPECT_EQ(store.value("MagnetDuration", ""), "3");
    EXPECT_EQ(store.value("TotalLives", ""), "3");
    EXPECT_EQ(store.value("KickUnlock", ""), "True");
    EXPECT_EQ(after.value("PlayerNamePicked", 0), 1) << "the account's name came with it";
}

}  // namespace
}  // namespace zb
