// The shipped endless scene played headless for a minute: the hero starts, jumps as the replay
// says, the track grows under him chunk after chunk, and the run ends on the endless menu with
// its result kept, or goes on; nothing logs an error either way.
#include <gtest/gtest.h>

#include "app/game_session.hpp"
#include "endless/endless.hpp"
#include "level/manager.hpp"
#include "level/player_controller.hpp"
#include "platform/log.hpp"
#include "platform/text_mesh.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

TEST(EndlessRun, AMinuteOfTheShippedSceneBuildsTrackAndEndsCleanly) {
    test::TempDir tmp;
    const std::string prefs = tmp.file("prefs.sqlite");
    {
        Prefs p(prefs);
        p.writeString("StoreData", R"({"EndlessModeOpen": "True", "TotalLives": "3", "PunchUnlock": "True"})");
    }
    app::RunOptions o;
    o.headless = true;
    o.scene = "EndlessMode";
    o.prefsFile = prefs;
    o.inputFile = std::string(ZOLBAR_SOURCE_DIR) + "/tests/replays/endless-run.jsonl";
    o.seed = 3;
    log::Capture log;
    app::GameSession session(o);
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    ASSERT_TRUE(Manager::Instance && Manager::Instance->endless);
    int most = 0;
    for (int f = 0; f < 3600; ++f) {
        session.frame(1.0f / 60);
        if (Endless::Instance) most = std::max(most, Endless::Instance->posX);
    }
    for (const std::string& line : log.lines()) EXPECT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
    EXPECT_GE(most, 3200) << "chunks were placed as the hero ran";
    EXPECT_GT(session.prefs().readInt("EndlessRunnerTotalScore"), 0);
    Object* menu = session.engine().find("MenuEndless");
    ASSERT_TRUE(menu);
    if (PlayerController::Instance && !PlayerController::Instance->playerAlive) {
        EXPECT_TRUE(menu->isLive()) << "a run that ends shows the endless menu";
        EXPECT_NE(session.engine().find("MenuEndless/Distance")->component<TextMesh>()->shownText(), "0 M");
    }
}

}  // namespace
}  // namespace zb
