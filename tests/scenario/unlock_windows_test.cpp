// The endless mode's unlock windows in the shipped hub, as a first-time visitor meets them: the
// offer drops in by itself, YES puts it away and brings the purchase window in its place (never
// two windows on top of each other), and each window's two buttons sit side by side inside it.
#include <gtest/gtest.h>

#include <string>

#include "app/engine_services.hpp"
#include "data/level_progress.hpp"
#include "endless/endless_unlock.hpp"
#include "platform/input.hpp"
#include "platform/prefs.hpp"
#include "platform/sprite_renderer.hpp"
#include "scenario/session_run.hpp"

namespace zb {
namespace {

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

Rect face(Engine& e, const std::string& path) {
    Object* o = e.find(path);
    auto* s = o ? o->component<SpriteRenderer>() : nullptr;
    return s ? s->bounds() : Rect{};
}

// The windows whose panel a camera shows.
std::vector<std::string> shownWindows(Engine& e) {
    std::vector<std::string> out;
    for (const char* w : {"ConfirmWindow", "BuyEndlessMode", "AskEndlessMode"}) {
        Object* panel = e.find(std::string(w) + "/Panel");
        if (panel && panel->component<SpriteRenderer>()->isVisible()) out.push_back(w);
    }
    return out;
}

TEST(UnlockWindows, YesOnTheFirstVisitOfferBringsThePurchaseWindowInItsPlace) {
    test::TempDir folder;
    const std::string file = folder.file("prefs.sqlite");
    {
        Prefs p(file);
        p.writeInt(progress::kTotalBooks, 1200);
        p.Flush();
    }
    test::SessionRun s("TournamentScreen", 1, file);
    Engine& e = s.engine();
    s.frame(60);
    EXPECT_EQ(shownWindows(e), std::vector<std::string>{"AskEndlessMode"});

    // Distinct depths: a window going up and one coming down pass one in front of the other.
    EXPECT_NE(e.find("AskEndlessMode")->transform.position().z, e.find("BuyEndlessMode")->transform.position().z);
    EXPECT_NE(e.find("BuyEndlessMode")->transform.position().z, e.find("ConfirmWindow")->transform.position().z);

    const auto yes = app::screenCentreOf(e, "AskEndlessMode/Yes");
    ASSERT_TRUE(yes);
    s.feed = [at = *yes](InputState& in) { in.onTap(at.x, at.y); };
    s.frame(60);
    EXPECT_EQ(shownWindows(e), std::vector<std::string>{"BuyEndlessMode"});
    EXPECT_FALSE(e.find("AskEndlessMode")->component<AskEndlessMode>()->toggle);
    EXPECT_TRUE(e.find("BuyEndlessMode")->component<BuyEndlessMode>()->toggle);

    for (auto [window, accept, decline] : {std::tuple{"AskEndlessMode", "Yes", "No"},
                                           std::tuple{"BuyEndlessMode", "Buy", "Close"}}) {
        SCOPED_TRACE(window);
        const std::string w = window;
        const Rect panel = face(e, w + "/Panel");
        const Rect a = face(e, w + "/" + accept), d = face(e, w + "/" + decline);
        ASSERT_GT(a.width * d.width * panel.width, 0);
        EXPECT_FALSE(overlap(a, d)) << accept << " runs under " << decline;
        EXPECT_TRUE(inside(a, panel)) << accept << " sticks out of the window";
        EXPECT_TRUE(inside(d, panel)) << decline << " sticks out of the window";
    }

    // OPEN pays and the hub comes back with the store.
    const auto open = app::screenCentreOf(e, "BuyEndlessMode/Buy");
    ASSERT_TRUE(open);
    s.feed = [at = *open](InputState& in) { in.onTap(at.x, at.y); };
    s.frame(10);
    EXPECT_EQ(s.prefs().readInt(progress::kTotalBooks), 200);
    Object* store = e.find("ScrollableArea_Vertical");
    EXPECT_TRUE(store && store->isLive());
}

}  // namespace
}  // namespace zb
