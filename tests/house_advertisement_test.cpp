// The desktop's own advertisement, in a real game session: it covers the screen for five seconds
// and pays at the end, a press on its skip button or Escape skips it, it outlives the scene load
// that follows a request, the game below gets no input while it shows, and a second request
// while one shows fails instead of paying twice.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/engine_services.hpp"
#include "data/level_progress.hpp"
#include "input/tap_message.hpp"
#include "platform/advertising.hpp"
#include "platform/house_advertisement.hpp"
#include "platform/input.hpp"
#include "scenario/session_run.hpp"

namespace zb {
namespace {

struct Outcomes : ads::Listener {
    std::vector<ads::ShowResult> finished;
    void OnFinished(const std::string&, ads::ShowResult r) override { finished.push_back(r); }
};

struct HubSession : test::SessionRun {
    std::shared_ptr<Outcomes> outcomes = std::make_shared<Outcomes>();

    HubSession() : SessionRun("TournamentScreen") { ads::service().AddListener(outcomes); }
    void request() { engine().find("FreeBooksButton")->component<TapMessage>()->Send(); }
    int books() { return prefs().readInt(progress::kTotalBooks); }
    bool covered() { return engine().find("HouseAdvertisement(Clone)") != nullptr; }
};

TEST(HouseAdvertisement, PaysAtTheEndOfTheCountDownAndASkipPaysNothing) {
    struct Case {
        const char* name;
        std::function<void(InputState&)> press;  // one frame into the advertisement; null: none
        ads::ShowResult result;
        int books;
    } cases[] = {
        {"watched to the end", nullptr, ads::ShowResult::Finished, 10},
        {"the skip button", [](InputState& in) { in.onTap(1140, 645); }, ads::ShowResult::Skipped, 0},
        {"Escape", [](InputState& in) { in.onKey("Escape", true); }, ads::ShowResult::Skipped, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HubSession s;
        s.request();
        s.frame();
        EXPECT_TRUE(s.covered());
        s.feed = c.press;
        s.frame(4 * 60);
        if (c.press) {
            EXPECT_FALSE(s.covered());
        } else {
            EXPECT_TRUE(s.covered());  // still counting down
            EXPECT_TRUE(s.outcomes->finished.empty());
        }
        s.frame(2 * 60);
        EXPECT_FALSE(s.covered());
        EXPECT_EQ(s.outcomes->finished, std::vector<ads::ShowResult>{c.result});
        EXPECT_EQ(s.books(), c.books);
    }
}

TEST(HouseAdvertisement, OutlivesTheSceneLoadAfterTheRequestAndKeepsInputFromTheGame) {
    HubSession s;
    s.request();
    s.engine().queueScene("MainScreen");
    s.frame(2);
    ASSERT_TRUE(s.covered());
    // A tap on the main screen's play button would leave the main screen.
    const auto play = app::screenCentreOf(s.engine(), "PlayButton");
    ASSERT_TRUE(play);
    s.feed = [at = *play](InputState& in) { in.onTap(at.x, at.y); };
    s.frame(6 * 60);
    EXPECT_EQ(s.engine().currentScene().name, "MainScreen");
    EXPECT_EQ(s.outcomes->finished, std::vector<ads::ShowResult>{ads::ShowResult::Finished});
    EXPECT_EQ(s.books(), 10);
}

TEST(HouseAdvertisement, ASecondRequestWhileOneShowsFailsAndTheFirstStillPaysOnce) {
    HubSession s;
    s.request();
    s.frame();
    s.request();
    EXPECT_EQ(s.outcomes->finished, std::vector<ads::ShowResult>{ads::ShowResult::Failed});
    s.frame(6 * 60);
    EXPECT_EQ(s.outcomes->finished,
              (std::vector<ads::ShowResult>{ads::ShowResult::Failed, ads::ShowResult::Finished}));
    EXPECT_EQ(s.books(), 10);
}

}  // namespace
}  // namespace zb
