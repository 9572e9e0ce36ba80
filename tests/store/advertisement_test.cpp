// The rewarded advertisement: ten books for each one watched to the end, none for a skipped or
// failed one, paid once even when it ends after its scene was replaced or on a screen without a
// balance; the desktop answers honestly that it has none.
#include <gtest/gtest.h>

#include "data/level_progress.hpp"
#include "input/tap_message.hpp"
#include "menus/menu_world.hpp"
#include "platform/advertising.hpp"
#include "platform/log.hpp"
#include "platform/text_mesh.hpp"

namespace zb {
namespace {

const std::string kHub = std::string(ZOLBAR_SOURCE_DIR) + "/assets/scenes/TournamentScreen.scene.json";

// A service that shows nothing and finishes when the test says.
struct FakeAds : ads::Service {
    std::vector<std::string> shown;
    std::string gameId;
    bool testMode = false;
    void Initialize(const std::string& id, bool test) override { gameId = id, testMode = test; }
    void Show(const std::string& placementId) override { shown.push_back(placementId); }
    void finish(ads::ShowResult r) {
        notify([&](ads::Listener& l) { l.OnFinished(shown.empty() ? "" : shown.back(), r); });
    }
};

struct AdsWorld {
    AdsWorld() {
        ads::install(fake);
        EXPECT_TRUE(w.load(kHub));
        w.frame();
    }
    ~AdsWorld() { ads::install(nullptr); }
    void request() { w.find("FreeBooksButton")->component<TapMessage>()->Send(); }
    int books() { return w.prefs->readInt(progress::kTotalBooks); }
    std::string balance() { return w.find("BooksBalance")->component<TextMesh>()->shownText(); }
    std::shared_ptr<FakeAds> fake = std::make_shared<FakeAds>();
    test::MenuWorld w;
};

TEST(FreeBooks, OnlyAnAdvertisementWatchedToTheEndPaysTenBooks) {
    struct Case { ads::ShowResult result; int books; bool warned; };
    for (Case c : {Case{ads::ShowResult::Skipped, 0, false}, Case{ads::ShowResult::Failed, 0, true},
                   Case{ads::ShowResult::Finished, 10, false}}) {
        AdsWorld a;
        log::Capture log;
        a.request();
        ASSERT_EQ(a.fake->shown, std::vector<std::string>{"rewardedVideo"});
        EXPECT_TRUE(a.fake->testMode);
        a.fake->finish(c.result);
        EXPECT_EQ(a.books(), c.books);
        EXPECT_EQ(a.balance(), "Books: " + std::to_string(c.books));
        EXPECT_EQ(log.contains("WARNING The ad did not finish due to an error"), c.warned);
    }
}

TEST(FreeBooks, AnAdvertisementFinishedAfterASceneChangePaysOnceOnTheNewScene) {
    AdsWorld a;
    a.request();
    a.w.engine->queueScene("MainScreen");  // a screen without a balance display
    a.w.frame();
    ASSERT_EQ(a.w.scene(), "MainScreen");
    ASSERT_FALSE(a.w.find("BooksBalance"));
    a.fake->finish(ads::ShowResult::Finished);
    EXPECT_EQ(a.books(), 10);
    // Back on the hub: its component registers again, yet one advertisement still pays once.
    ASSERT_TRUE(a.w.load(kHub));
    a.w.frame();
    a.request();
    a.fake->finish(ads::ShowResult::Finished);
    EXPECT_EQ(a.books(), 20);
    EXPECT_EQ(a.balance(), "Books: 20");
}

TEST(FreeBooks, TheDesktopSaysItHasNoAdvertisementsAndPaysNothing) {
    test::MenuWorld w;
    ASSERT_TRUE(w.load(kHub));
    w.frame();
    log::Capture log;
    w.find("FreeBooksButton")->component<TapMessage>()->Send();
    EXPECT_TRUE(log.contains("not available on this device"));
    EXPECT_EQ(w.prefs->readInt(progress::kTotalBooks), 0);
}

}  // namespace
}  // namespace zb
