// The closing story as shipped, played to its last page: its ENDLESS button opens the endless
// mode for good and leads to the hub with the store open.
#include <gtest/gtest.h>

#include "app/engine_services.hpp"
#include "core/record.hpp"
#include "platform/input.hpp"
#include "platform/prefs.hpp"
#include "scenario/session_run.hpp"

namespace zb {
namespace {

bool shown(Engine& e, const char* path) {
    Object* o = e.find(path);
    return o && o->isLive();
}

TEST(ClosingStory, ItsEndlessButtonOpensTheModeAndTheHubShowsTheStore) {
    test::SessionRun s("StoryScreenEnd");
    for (int page = 0; page < 2; ++page) {
        s.feed = [](InputState& in) { in.onTap(900, 300); };
        s.frame(10);
    }
    ASSERT_TRUE(shown(s.engine(), "StoryEnd/Story2"));
    const auto at = app::screenCentreOf(s.engine(), "StoryEnd/Story2/EndlessButton");
    ASSERT_TRUE(at);
    s.feed = [at = *at](InputState& in) { in.onTap(at.x, at.y); };
    s.frame(5);
    EXPECT_EQ(s.engine().currentScene().name, "TournamentScreen");
    EXPECT_TRUE(Record::parse(s.prefs().readString("StoreData")).getBool("EndlessModeOpen"));
    EXPECT_TRUE(shown(s.engine(), "ScrollableArea_Vertical"));
    EXPECT_FALSE(shown(s.engine(), "LockStore"));
}

}  // namespace
}  // namespace zb
