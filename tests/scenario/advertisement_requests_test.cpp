// The advertisement counter's requests in the shipped levels, pressed as a player presses them:
// the end menu's next-level and play-again buttons, the death menus' play-again buttons and the
// pause menu's restart each reach the rewarded advertisement, and the start tap of a level is
// counted for the game server after the main screen.
#include <gtest/gtest.h>

#include <functional>
#include <cstdint>
#include <memory>
#include <string>

#include "app/engine_services.hpp"
#include "app/game_session.hpp"
#include "online/server_settings.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "scenario/run_zolbar.hpp"
#include "scenario/session_run.hpp"

namespace zb {
namespace {

// Plays shipped scenes in a headless session and presses the buttons that ask for an
// advertisement. Play writes the preferences first, then starts the session on them, and feeds its
// own taps and keys in through the live input; the tests look up objects by path and read the
// stored counter. That counter starts one short of a button's threshold, so a single press must
// bring the advertisement up. The last test instead follows ServerSettings::AdCount from the main
// screen into a level.
constexpr const char* kCounter = "ShowAdvertisementOnWin";

// A scene played on a replay (or none), with our own taps and keys on top.
struct Play {
    // Declared before the session and so destroyed after it: the folder with the preferences file
    // is still there while the session closes.
    test::TempDir tmp;
    std::unique_ptr<app::GameSession> session;
    // Input for one frame: the session's callback runs it once and clears it, so a tap is not
    // repeated in the next frame.
    std::function<void(InputState&)> feed;
    log::Capture log;

    Play(const std::string& scene, const std::string& replay, int counter, const char* storeData,
         uint64_t seed) {
        const std::string file = tmp.file("prefs.sqlite");
        {
            // Lives in a scope of its own, so the file is written and closed before the session
            // opens it.
            Prefs p(file);
            p.writeInt(kCounter, counter);
            p.writeString("StoreData", storeData);
            p.Flush();
        }
        app::RunOptions o;
        o.headless = true;
        o.scene = scene;
        o.prefsFile = file;
        o.seed = seed;
        if (!replay.empty()) o.inputFile = std::string(ZOLBAR_SOURCE_DIR) + "/tests/replays/" + replay;
        session = std::make_unique<app::GameSession>(o);
        std::string error;
        // A constructor cannot use ASSERT, which returns a value-less result from the function, so
        // a failed start is reported and the test goes on.
        EXPECT_TRUE(session->start(error)) << error;
        // The callback keeps this pointer, so a Play must stay where it was built for as long as
        // its session runs.
        session->setLiveInput([this](InputState& in) {
            if (feed) feed(in);
            feed = nullptr;
        });
    }
    Engine& engine() { return session->engine(); }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) session->frame(app::kHeadlessStep);
    }
    bool shown(const std::string& path) {
        Object* o = engine().find(path);
        return o && o->isLive();
    }
    bool runUntilShown(const std::string& path, int seconds) {
        // Sixty frames count as one second, so 120 seconds allow 7200 frames before it gives up.
        for (int f = 0; f < seconds * 60 && !shown(path); ++f) frame();
        return shown(path);
    }
    void tap(float x, float y) {
        feed = [x, y](InputState& in) { in.onTap(x, y); };
        frame();
    }
    // Looks up the button's centre at the moment of the press and returns false if there is none.
    // The two extra frames give the press time to take effect.
    bool tap(const std::string& path) {
        const auto at = app::screenCentreOf(engine(), path);
        if (!at) return false;
        tap(at->x, at->y);
        frame(2);
        return true;
    }
    void key(const char* name) {
        // Down and up go into separate frames, so the game sees the press before the release.
        feed = [name](InputState& in) { in.onKey(name, true); };
        frame();
        feed = [name](InputState& in) { in.onKey(name, false); };
        frame();
    }
    bool advertising() { return engine().find("HouseAdvertisement(Clone)") != nullptr; }
};

constexpr const char* kOpen = R"({"EndlessModeOpen": "True", "TotalLives": "1"})";

TEST(AdvertisementRequests, EachCountingButtonOfTheShippedLevelsShowsTheAdvertisementAtItsTurn) {
    struct Case {
        const char* what;
        const char* scene;
        const char* replay;
        int counter;              // one below the button's threshold
        const char* menu;         // shown before the press
        const char* button;
        uint64_t seed = 3;        // the story routes' seed
    } cases[] = {
        {"next level", "1", "level1-finish.jsonl", 1, "MenuEndButtons", "MenuEndButtons/NextLevelButton"},
        {"play again at the end", "1", "level1-finish.jsonl", 2, "MenuEndButtons",
         "MenuEndButtons/PlayAgainButton"},
        {"next level after a tap-to-fly level", "10", "level10-finish.jsonl", 1, "MenuEndButtons",
         "MenuEndButtons/NextLevelButton", app::kDefaultSeed},
        {"play again after a fall", "1", "level1-pit.jsonl", 2, "MenuDeadButtons",
         "MenuDeadButtons/PlayAgainButton"},
        {"play again after an endless run", "EndlessMode", "", 2, "MenuEndlessButtons",
         "MenuEndlessButtons/PlayAgainButton"},
        {"restart in the pause menu", "1", "", 2, "PauseMenu(Clone)", "PauseMenu(Clone)/Restart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play p(c.scene, c.replay, c.counter, kOpen, c.seed);
        p.frame();
        // Without a replay the level is started by hand and runs for a second. The pause case then
        // opens its menu with a key, while the endless run is left alone until its own menu shows.
        if (!*c.replay) {
            p.tap(640, 360);  // the start tap
            p.frame(60);
            if (std::string(c.menu) == "PauseMenu(Clone)") p.key("p");
        }
        ASSERT_TRUE(p.runUntilShown(c.menu, 120));
        p.frame(2 * 60);  // the menu in place
        // Checked before the press, so that an advertisement found afterwards must come from the
        // button.
        EXPECT_FALSE(p.advertising());
        ASSERT_TRUE(p.tap(c.button));
        EXPECT_TRUE(p.advertising()) << "the request reached the advertisement";
        // Next level goes from 1 to its threshold of 2, the others from 2 to 3, and reaching it
        // sets the counter back to 0.
        EXPECT_EQ(p.session->prefs().readInt(kCounter), 0);
        for (const std::string& line : p.log.lines()) {
            EXPECT_EQ(line.find("has no receiver"), std::string::npos) << line;
            // With position 0, rfind looks at the start of the line alone, so the word further
            // along does no harm.
            EXPECT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
        }
    }
}

TEST(AdvertisementRequests, TheStartTapOfALevelCountsAfterTheMainScreen) {
    test::SessionRun s("MainScreen");
    ASSERT_TRUE(ServerSettings::Instance);
    // The count is static and may already have been raised in this process, so the test compares
    // with its earlier value instead of 0.
    const int before = ServerSettings::AdCount;
    s.engine().queueScene(1);
    s.frame(2);
    // From here on the tap has to be counted without an instance, through the static count alone.
    ASSERT_FALSE(ServerSettings::Instance) << "the main screen's server settings are gone";
    s.feed = [](InputState& in) { in.onTap(640, 360); };
    s.frame(2);
    EXPECT_EQ(ServerSettings::AdCount, before + 1);
}

}  // namespace
}  // namespace zb
