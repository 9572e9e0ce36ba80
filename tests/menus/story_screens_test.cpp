// The story screens: how many taps each takes, where the opening story returns (after the first
// tap on level 1, after a menu's movie button), the closing story's last picture, the menu button
// hidden in level 30, and the advice screen's pick.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "menu_world.hpp"
#include "menus/rabbi_advice.hpp"
#include "menus/story_begin.hpp"
#include "menus/story_disable_menu_button.hpp"
#include "menus/story_end.hpp"
#include "platform/text_mesh.hpp"

namespace zb {
namespace {

using test::MenuWorld;

// Taps through both story screens by sending NextImage and running a frame after each tap, then
// looks at which picture is live and which scene is loaded. shown() also answers false for a path
// that does not exist, so checks that expect a hidden picture cannot tell it from a missing one.
// The last two cases check components whose result is settled without a frame: the menu button and
// the random advice.
bool shown(const MenuWorld& w, const std::string& path) {
    Object* o = w.find(path);
    return o && o->isLive();
}

TEST(StoryBegin, ThreeTapsUncoverThePicturesAndTheFourthReturnsWhereTheStoryWasOpened) {
    struct Case {
        const char* opened;
        std::optional<int> stored;  // "StoryScreenBeginReturn"
        const char* returnsTo;
    };
    for (const Case& c : {Case{"the first tap on level 1", 1, "Level1"},
                          Case{"the main screen's movie button", 0, "MainScreen"},
                          Case{"a fresh installation", std::nullopt, "MainScreen"},
                          Case{"a menu at a later build index", MenuWorld::kSettingsMenu, "SettingsMenu"}}) {
        SCOPED_TRACE(c.opened);
        MenuWorld w;
        // An empty optional writes nothing, so that case tests the default used when the key is
        // absent.
        if (c.stored) w.prefs->writeInt(StoryBegin::kReturnKey, *c.stored);
        ASSERT_TRUE(w.load("StoryScreenBegin"));
        Object* story = w.find("StoryBegin");
        ASSERT_TRUE(story && story->component<StoryBegin>());
        // Before each tap the picture of that number must be showing and after it must be gone;
        // picture 3 is then left for the fourth tap.
        for (int tap = 0; tap < 3; ++tap) {
            EXPECT_TRUE(shown(w, "StoryBegin/Story" + std::to_string(tap)));
            story->sendNamed("NextImage");
            w.frame();
            EXPECT_EQ(w.scene(), "StoryScreenBegin") << "after tap " << tap + 1;
            EXPECT_FALSE(shown(w, "StoryBegin/Story" + std::to_string(tap)));
        }
        EXPECT_TRUE(shown(w, "StoryBegin/Story3"));
        story->sendNamed("NextImage");
        w.frame();
        EXPECT_EQ(w.scene(), c.returnsTo);
    }
}

TEST(StoryEnd, ShowsOnePictureAtATimeAndStaysOnTheLast) {
    MenuWorld w;
    ASSERT_TRUE(w.load("StoryScreenEnd"));
    Object* story = w.find("StoryEnd");
    ASSERT_TRUE(story);
    // Checks all the pictures, so a second one left showing fails as surely as the right one
    // missing.
    auto only = [&](int picture) {
        for (int i = 0; i < StoryEnd::kPictures; ++i)
            EXPECT_EQ(shown(w, "StoryEnd/Story" + std::to_string(i)), i == picture) << "picture " << i;
    };
    only(0);
    for (int tap = 1; tap <= 4; ++tap) {
        story->sendNamed("NextImage");
        w.frame();
        // Taps 1, 2, 3 and 4 give pictures 1, 2, 2 and 2: the extra taps change nothing.
        only(std::min(tap, 2));
    }
    // The counter itself stops at the last picture instead of growing with the extra taps.
    EXPECT_EQ(story->component<StoryEnd>()->count, 2);
    EXPECT_EQ(w.scene(), "StoryScreenEnd");
    // The last picture's buttons lead on.
    EXPECT_TRUE(shown(w, "StoryEnd/Story2/EndlessButton"));
    w.find("StoryEnd/Story2/MainMenuButton")->sendNamed("GoToMainScreen");
    w.frame();
    EXPECT_EQ(w.scene(), "MainScreen");
}

TEST(StoryDisableMenuButton, HidesItsButtonOnlyInLevel30) {
    // 29 and 30 lie on either side of the rule's edge.
    for (int level : {1, 29, 30}) {
        MenuWorld w;
        ASSERT_TRUE(w.load(std::to_string(level)));
        Object& button = w.engine->CreateObject("LevelsMenuButton");
        button.attach<StoryDisableMenuButton>();
        EXPECT_EQ(button.liveSelf(), level != 30) << "level " << level;
    }
}

TEST(RabbiAdvice, ShowsOneOfItsAdvicesPickedAtRandom) {
    std::set<std::string> seen;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        MenuWorld w;
        // The seed has to come before the load: the text is read right after it with no frame
        // between, so the pick has been made by then.
        w.engine->random.seed(seed);
        ASSERT_TRUE(w.load("RabbiAdvice"));
        auto* advice = w.find("Advisor")->component<RabbiAdvice>();
        ASSERT_GE(advice->advicesText.size(), 12u);
        const std::string& text = w.find("Bg/Advice")->component<TextMesh>()->shownText();
        EXPECT_NE(std::find(advice->advicesText.begin(), advice->advicesText.end(), text),
                  advice->advicesText.end())
            << "'" << text << "'";
        seen.insert(text);
    }
    // The seeds are the fixed numbers 1 to 8, so this result is the same on every run.
    EXPECT_GT(seen.size(), 1u) << "the pick does not follow the random source";
}

}  // namespace
}  // namespace zb
