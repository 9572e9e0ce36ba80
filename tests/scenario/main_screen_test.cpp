// The shipped main screen's back key: with the credits window open it closes the window, as the
// back key of a panel does; only on the bare screen does it leave the game.
#include <gtest/gtest.h>

#include "menus/show_credits.hpp"
#include "scenario/session_run.hpp"

namespace zb {
namespace {

TEST(MainScreen, EscapeClosesTheCreditsBeforeItQuits) {
    test::SessionRun run("MainScreen");
    ShowCredits* credits = run.engine().findComponent<ShowCredits>();
    ASSERT_TRUE(credits);
    credits->ShowWindow();
    run.frame(70);
    ASSERT_TRUE(credits->toggle);
    auto escape = [](InputState& in) {
        in.onKey("escape", true);
        in.onKey("escape", false);
    };
    run.feed = escape;
    run.frame();
    EXPECT_FALSE(run.engine().quitRequested());
    EXPECT_FALSE(credits->toggle);
    run.frame(40);
    run.feed = escape;
    run.frame();
    EXPECT_TRUE(run.engine().quitRequested());
}

}  // namespace
}  // namespace zb
