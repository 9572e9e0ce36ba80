// The shipped endless scene as a player meets it: the death menu's results and best score on
// the HUD camera, what a locked mode says in the run and on its death menu, and the stored
// best endless record as the scene reads it.
#include <gtest/gtest.h>

#include <string>

#include "endless/endless_high_score.hpp"
#include "platform/prefs.hpp"
#include "scenario/session_run.hpp"

namespace zb {
namespace {

constexpr const char* kOpen = R"({"EndlessModeOpen": "True", "TotalLives": "1"})";
constexpr const char* kLocked = R"({"TotalLives": "1"})";

// The endless scene started on a prefs file that holds `storeData` and, when given, the
// endless record.
struct EndlessSession {
    test::TempDir folder;
    std::string file = folder.file("prefs.sqlite");
    std::unique_ptr<test::SessionRun> run;

    explicit EndlessSession(const char* storeData, const std::string& endlessData = "") {
        {
            Prefs p(file);
            p.SetString("StoreData", storeData);
            if (!endlessData.empty()) p.SetString(EndlessHighScore::kKey, endlessData);
            p.Flush();
        }
        run = std::make_unique<test::SessionRun>("EndlessMode", 1, file);
    }
    Prefs& prefs() { return run->prefs(); }
};

TEST(EndlessRecordInTheScene, AHandEditedRecordKeepsItsScoreWhenTheSceneStarts) {
    struct Case {
        const char* stored;
        int score;
        const char* rewritten;
    } cases[] = {
        {R"({"Score": 250})", 250, R"({"Score": "250"})"},
        {R"({"Score":"4100"})", 4100, R"({"Score": "4100"})"},
        {R"({"Score": 2.5})", 0, R"({"Score": "0"})"},
        {R"({"Score": "many"})", 0, R"({"Score": "0"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EndlessSession s(kOpen, c.stored);
        ASSERT_TRUE(EndlessHighScore::Instance);
        EXPECT_EQ(EndlessHighScore::Instance->score, c.score);
        EXPECT_EQ(s.prefs().GetString(EndlessHighScore::kKey), c.rewritten);
    }
}

}  // namespace
}  // namespace zb
