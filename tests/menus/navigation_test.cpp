// Scene navigation on the shipped menu scenes: the level grid from stored records, its pages,
// the level buttons, the shared advertisement counter, the next-level button at the end of the
// story, and the back key of each scene.
#include <gtest/gtest.h>

#include "case_name.hpp"
#include "data/game_settings.hpp"
#include "data/level_progress.hpp"
#include "menus/load_level.hpp"
#include "menus/nav_world.hpp"
#include "menus/next_level.hpp"
#include "menus/pause_menu.hpp"
#include "menus/play_again.hpp"
#include "menus/slider_levels.hpp"
#include "platform/collider.hpp"
#include "platform/registry.hpp"
#include "platform/screen_image.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text_mesh.hpp"
#include "platform/widgets.hpp"

namespace zb {
namespace {

using test::NavWorld;

std::string spriteOf(Engine& e, const std::string& button) {
    Object* off = e.find(button + "/LevelOff");
    auto* r = off ? off->component<SpriteRenderer>() : nullptr;
    return r ? r->sprite : "<none>";
}

// A path that is not found counts as not shown, so a false result does not prove that the object
// exists.
bool shown(Engine& e, const std::string& path) {
    Object* o = e.find(path);
    return o && o->isLive();
}

// ---- the grid -------------------------------------------------------------------------------

struct Stored {
    // The raw text put in the store, which may be empty or broken JSON.
    std::string mission;  // "Mission1"
    int topScore;         // "TopScoreLevel1"
    std::array<bool, 3> stars;
    // Whether level 1 should carry a top score mark, which appears as a child named
    // TopScore(Clone).
    bool mark;
};

class GridRecords : public ::testing::TestWithParam<Stored> {};

// The records are written before the scene loads and no frame is run afterwards, so the grid has
// to be complete as soon as loading ends.
TEST_P(GridRecords, StarsAndTopScoreMarkOfLevel1) {
    NavWorld w;
    w.prefs->writeString("Mission1", GetParam().mission);
    w.prefs->writeInt("TopScoreLevel1", GetParam().topScore);
    ASSERT_TRUE(w.load("LevelsMenu"));
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(shown(*w.engine, "Level01/Star" + std::to_string(s + 1)), GetParam().stars[s])
            << "star " << s + 1;
    EXPECT_EQ(w.engine->find("Level01/TopScore(Clone)") != nullptr, GetParam().mark);
    // No other level shows anything it did not earn.
    EXPECT_FALSE(shown(*w.engine, "Level02/Star1"));
    EXPECT_EQ(w.engine->find("Level02/TopScore(Clone)"), nullptr);
}

// Only the string "True" earns a star: a JSON true or "yes" does not. The mark needs a stored
// score record of exactly 1, so 0 and 2 leave it out. The two are read apart, which is why the
// garbled record shows no star yet keeps its mark.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridRecords,
    ::testing::Values(
        Stored{R"({"Star1":"True","Star2":"False","Star3":"True"})", 1, {true, false, true}, true},
        Stored{R"({"Star1":"True","Star2":"True","Star3":"True"})", 0, {true, true, true}, false},
        Stored{"", 2, {false, false, false}, false},              // empty record, mark not 1
        Stored{"{\"Star1\": \"Tr", 1, {false, false, false}, true},  // garbled record
        Stored{R"({"Star2":true,"Star3":"yes"})", 0, {false, false, false}, false}),
    [](const auto& info) { return test::caseName("record " + info.param.mission); });

TEST(Grid, AFreshInstallShowsOnlyLevel1OpenAndTheRibbonOnLevel2) {
    NavWorld w;
    ASSERT_TRUE(w.load("LevelsMenu"));
    Engine& e = *w.engine;
    // Nothing was written beforehand, so loading the grid itself must open level 1 in the store.
    EXPECT_EQ(w.prefs->readInt("Level01"), 1);
    EXPECT_EQ(spriteOf(e, "Level01"), "LevelRegular");
    for (int n = 2; n <= 30; ++n) EXPECT_EQ(spriteOf(e, progress::LevelKey(n)), "LevelLocked") << n;
    // The ribbon hangs under the first level that is still locked, here level 2.
    EXPECT_EQ(e.find("OpenLevel")->parent(), e.find("Level02"));
    // The fallback of 99 tells a stored 0 from a key that was never written.
    EXPECT_EQ(w.prefs->readInt("PlayFirstTime", 99), 0);
}

TEST(Grid, OpenLevelsAndOnesNotBuiltYet) {
    NavWorld w;
    // Level 29 as not built yet, whatever the shipped build list holds by now.
    std::vector<SceneInfo> list = w.engine->buildList();
    // Slot 29 is edited below, so the list needs at least 30 entries; the assertion stops the test
    // before it could index past the end.
    ASSERT_GT(list.size(), 29u);
    // A slot with neither name nor file counts as not built, while the slots after it keep their
    // indices.
    list[29].name.clear();
    list[29].file.clear();
    w.engine->setBuildList(list);
    // With level 1 opened by the load, levels 1, 2, 3 and 29 are open. The first locked one is
    // therefore 4, and the ribbon goes there even though a later level is open.
    for (int n : {2, 3, 29}) w.prefs->writeInt(progress::LevelKey(n), 1);
    ASSERT_TRUE(w.load("LevelsMenu"));
    Engine& e = *w.engine;
    EXPECT_EQ(spriteOf(e, "Level02"), "LevelRegular");
    EXPECT_EQ(e.find("OpenLevel")->parent(), e.find("Level04"));
    // Level 29 is open but not in the build list: it says it is coming, and cannot be pressed.
    ASSERT_FALSE(e.hasBuildIndex(29));
    EXPECT_EQ(spriteOf(e, "Level29"), "LevelComing");
    EXPECT_FALSE(e.find("Level29")->component<Collider>()->enabled);
    EXPECT_TRUE(e.find("Level02")->component<Collider>()->enabled);
    // A locked level has its collider switched off, just like one that is not built yet.
    EXPECT_FALSE(e.find("Level04")->component<Collider>()->enabled);
}

// ---- level buttons --------------------------------------------------------------------------

TEST(LevelButtons, TheFirstTapOnLevel1ShowsTheStoryAndLaterOnesStartTheLevel) {
    // PlayFirstTime carries the state between the two halves: loading the grid on an empty store
    // sets it to 0, and the first tap shows the story and sets it to 1. The second load must leave
    // that 1 alone, or the story would come up again instead of level 1.
    NavWorld w;
    ASSERT_TRUE(w.load("LevelsMenu"));
    ASSERT_TRUE(w.tap("Level01"));
    EXPECT_EQ(w.scene(), "StoryScreenBegin");
    EXPECT_EQ(w.prefs->readInt("StoryScreenBeginReturn"), 1);
    EXPECT_EQ(w.prefs->readInt("PlayFirstTime"), 1);

    ASSERT_TRUE(w.load("LevelsMenu"));
    ASSERT_TRUE(w.tap("Level01"));
    EXPECT_EQ(w.engine->currentScene().buildIndex, 1);
}

TEST(LevelButtons, ALockedLevelStaysShutWhateverPressesIt) {
    NavWorld w;
    ASSERT_TRUE(w.load("LevelsMenu"));
    // The tap returns true because the button has a place on the screen; that says nothing about
    // whether the press was accepted, so the scene is checked as well.
    ASSERT_TRUE(w.tap("Level02"));
    EXPECT_EQ(w.scene(), "LevelsMenu");
    // Sending the message directly goes round the disabled collider, so the handler itself has to
    // refuse a locked level. The frame after it gives a wrongly requested scene change time to
    // happen.
    w.engine->find("Level02")->sendNamed("LoadLevelNumber");
    w.frames(1);
    EXPECT_EQ(w.scene(), "LevelsMenu");
}

// ---- pages ----------------------------------------------------------------------------------

struct Page {
    // The scroll value before an arrow is pressed, and below it the values the two arrows should
    // lead to.
    float from;
    float next, previous;
};

class PageButtons : public ::testing::TestWithParam<Page> {};

// Next and Previous are static functions of the value alone, so these cases need no world or
// scene.
TEST_P(PageButtons, NextAndPrevious) {
    EXPECT_FLOAT_EQ(SliderLevels::Next(GetParam().from), GetParam().next);
    EXPECT_FLOAT_EQ(SliderLevels::Previous(GetParam().from), GetParam().previous);
}

// The pages rest at 0, 0.336, 0.671 and 0.972. Shortly before a page there is a gap in which Next
// returns its argument: 0.3 goes on to 0.336, but 0.31 stays at 0.31, while Previous still leads
// from both to 0. Values past the last page stay put on Next, and a negative value is returned
// unchanged by both.
INSTANTIATE_TEST_SUITE_P(Cases, PageButtons,
                         ::testing::Values(Page{0, 0.336f, 0}, Page{0.3f, 0.336f, 0},
                                           Page{0.31f, 0.31f, 0},  // left between pages
                                           Page{0.32f, 0.32f, 0}, Page{0.336f, 0.671f, 0},
                                           Page{0.6f, 0.671f, 0.336f},
                                           Page{0.65f, 0.65f, 0.336f},  // between pages
                                           Page{0.671f, 0.972f, 0.336f},
                                           Page{0.8f, 0.972f, 0.671f},
                                           Page{0.972f, 0.972f, 0.671f},
                                           Page{1.0f, 1.0f, 0.671f},
                                           Page{-0.1f, -0.1f, -0.1f}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in a case
                             // name, so the number cannot be used as it is.
                             return test::caseName("from " + test::number(info.param.from));
                         });

TEST(PageButtons, TheArrowsTurnThePagesAndOnlyTheShownPageTakesTaps) {
    NavWorld w;
    ASSERT_TRUE(w.load("LevelsMenu"));
    // The pointer stays good for the whole test because no step leaves LevelsMenu.
    auto* area = w.engine->find("ScrollableArea_Horizontal")->component<ScrollArea>();
    std::vector<float> seen;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(w.tap("NextPage"));
        seen.push_back(area->value);
    }
    // Exact comparison of floats works here because the arrows assign the page constants rather
    // than adding up steps.
    EXPECT_EQ(seen, (std::vector<float>{0.336f, 0.671f, 0.972f}));
    // On the last page the next-page arrow, which would do nothing, is not there to tap.
    EXPECT_FALSE(w.tap("NextPage"));
    EXPECT_EQ(area->value, 0.972f);
    seen.clear();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(w.tap("PreviousPage"));
        seen.push_back(area->value);
    }
    EXPECT_EQ(seen, (std::vector<float>{0.671f, 0.336f, 0}));
    // Likewise the previous-page arrow is gone on the first page.
    EXPECT_FALSE(w.tap("PreviousPage"));

    // On page 2 the pages glide into place; level 1 is clipped away and cannot be pressed.
    ASSERT_TRUE(w.tap("NextPage"));
    // The value jumps to the new page at once while the shown value glides after it. A second of
    // frames lets the two meet, since the clipping checks below depend on where the pages are
    // drawn.
    w.frames(60);
    EXPECT_FLOAT_EQ(area->shownValue(), 0.336f);
    Graphics& g = Graphics::of(*w.engine);
    // The centre comes in window coordinates, the ones taps use, and has to be converted before it
    // is given to clippedAt.
    Vec2 level1 = Screen::fromWindow(*app::screenCentreOf(*w.engine, "Level01"));
    EXPECT_TRUE(g.clippedAt(*w.engine->find("Level01"), level1));
    // The button still has a centre to aim at, so the tap is delivered; only the clipping keeps it
    // from starting the level.
    ASSERT_TRUE(w.tap("Level01"));
    EXPECT_EQ(w.scene(), "LevelsMenu");
    Vec2 level9 = Screen::fromWindow(*app::screenCentreOf(*w.engine, "Level09"));
    EXPECT_FALSE(g.clippedAt(*w.engine->find("Level09"), level9));
}

TEST(PageButtons, ADragTurnsThePageAndSnapsWithoutPressingALevel) {
    NavWorld w;
    ASSERT_TRUE(w.load("LevelsMenu"));
    auto* area = w.engine->find("ScrollableArea_Horizontal")->component<ScrollArea>();
    // The position is taken once, before the drag, because the button moves along with the pages.
    auto at = *app::screenCentreOf(*w.engine, "Level01");
    // A finger lands on level 1 and pulls the pages 300 pixels to the left.
    w.pending.push_back([at](InputState& in) { in.onTouch(3, TouchPhase::Began, at.x, at.y); });
    w.frames(1);
    // Ten moves of 30 pixels, one per frame, so the area sees a gradual drag and not a single
    // jump.
    for (int i = 1; i <= 10; ++i) {
        w.pending.push_back(
            [at, i](InputState& in) { in.onTouch(3, TouchPhase::Moved, at.x - 30 * i, at.y); });
        w.frames(1);
    }
    // While the finger is down the value follows it and rests between pages, not yet snapped to
    // either.
    EXPECT_GT(area->value, 0.05f);
    EXPECT_LT(area->value, 0.2f);
    w.pending.push_back(
        [at](InputState& in) { in.onTouch(3, TouchPhase::Ended, at.x - 300, at.y); });
    // After the release the area has 40 frames, two thirds of a second, to settle. It must go on
    // to the second page and not fall back to 0.
    w.frames(40);
    EXPECT_FLOAT_EQ(area->value, 0.336f);
    EXPECT_EQ(w.scene(), "LevelsMenu");
}

// ---- the advertisement counter ---------------------------------------------------------------

struct AdvertReceiver : Component {
    // Static, so the test can reset and read the count without a pointer to the component.
    static inline int shown = 0;
    void ShowRewardedVideo() { ++shown; }
};

// Runs during static initialisation, before any test, so that the message name is bound to the
// method by the time a button sends it. The variable exists only for that side effect. The name
// must match the message the buttons send, or no request would be counted.
[[maybe_unused]] const bool registered = [] {
    ComponentRegistry::global().add<AdvertReceiver>("AdvertReceiverForTests").message(
        "ShowRewardedVideo", &AdvertReceiver::ShowRewardedVideo);
    return true;
}();

struct Presses {
    // One letter per press, in order; the letters also serve as the name of the case.
    std::string buttons;   // N next level, P play again, R the pause menu's restart
    std::string adverts;   // after each press: '+' an advertisement asked for, '.' none
    // The value left in ShowAdvertisementOnWin after the last press.
    int counterAfter;
};

class AdvertisementCounter : public ::testing::TestWithParam<Presses> {};

// The handlers are called directly and no frame runs between presses, so the button object
// outlives the scene changes they ask for.
TEST_P(AdvertisementCounter, ThreeButtonsShareOneCounter) {
    NavWorld w;
    ASSERT_TRUE(w.load("1"));
    Object& button = w.engine->CreateObject("Button");
    // The receiver sits on the same object as the three buttons, standing in for the real
    // advertisement component.
    button.attach<AdvertReceiver>();
    auto& next = button.attach<NextLevel>();
    auto& again = button.attach<PlayAgain>();
    auto& pause = button.attach<PauseMenu>();
    std::string got;
    for (char b : GetParam().buttons) {
        // Reset before each press, so the count tells about this press alone.
        AdvertReceiver::shown = 0;
        if (b == 'N') next.LoadNextLevel();
        if (b == 'P') again.PlayLevelAgain();
        if (b == 'R') pause.ReatartGame();
        // Exactly one request counts as '+'; a press that asked twice would show as '.' and fail
        // the case.
        got += AdvertReceiver::shown == 1 ? '+' : '.';
    }
    EXPECT_EQ(got, GetParam().adverts);
    EXPECT_EQ(w.prefs->readInt("ShowAdvertisementOnWin"), GetParam().counterAfter);
}

// Every press adds one to the counter. Next level asks for an advertisement once it reaches 2,
// play again and restart once it reaches 3, and asking sets it back to 0. So NP leaves 2 without
// an advertisement, as P needs 3, while PN asks on its second press. In PRN the counter is already
// 2 when N makes it 3, which is past its limit and still asks.
INSTANTIATE_TEST_SUITE_P(Cases, AdvertisementCounter,
                         ::testing::Values(Presses{"NN", ".+", 0}, Presses{"PPP", "..+", 0},
                                           Presses{"RRR", "..+", 0}, Presses{"NP", "..", 2},
                                           Presses{"PN", ".+", 0}, Presses{"PRN", "..+", 0},
                                           Presses{"NNNNN", ".+.+.", 1}),
                         [](const auto& info) { return info.param.buttons; });

// ---- next level -----------------------------------------------------------------------------

TEST(NextLevelButton, AfterLevel30TheClosingStoryAndAfterAnUnbuiltLevelTheGrid) {
    NavWorld w;
    // Level 30 is not built yet: stand a level scene in its slot; level 9's slot stands unbuilt.
    auto list = w.engine->buildList();
    // Level 1's file is borrowed under the name Level30 and index 30, so the button believes it
    // stands at the end of the story.
    list[30] = {"Level30", 30, list[1].file};
    list[9] = {"", 9, ""};
    w.engine->setBuildList(list);
    // Three outcomes: 30 has no level after it, 1 is followed by a built level, and 8 is followed
    // by the emptied slot 9.
    for (auto [from, to] : {std::pair{30, "StoryScreenEnd"}, std::pair{1, "Level2"},
                            std::pair{8, "LevelsMenu"}}) {
        ASSERT_TRUE(w.load(std::to_string(from)));
        Object& button = w.engine->CreateObject("NextLevelButton");
        button.attach<NextLevel>().LoadNextLevel();
        // LoadNextLevel only asks for the scene; the change is carried out during the next frame.
        w.frames(1);
        EXPECT_EQ(w.scene(), to) << "from level " << from;
    }
}

// ---- back keys ------------------------------------------------------------------------------

TEST(BackKey, EachSceneLeadsWhereItShould) {
    // Each case gets a world of its own, so prefs written by one scene cannot steer the next. The
    // "1" is a build index, which the loader accepts as well as a name.
    for (auto [from, to] : {std::pair{"LevelsMenu", "MainScreen"},
                            std::pair{"EndlessMode", "TournamentScreen"},
                            std::pair{"TournamentScreen", "MainScreen"},
                            std::pair{"LeaderBoard", "MainScreen"},
                            std::pair{"DemoScene2", "MainScreen"}, std::pair{"1", "LevelsMenu"}}) {
        NavWorld w;
        ASSERT_TRUE(w.load(from));
        w.frames(2);
        w.key("escape");
        EXPECT_EQ(w.scene(), to) << "from " << from;
    }
    // The main screen is the root of the menus: escape leads to no other scene there but asks the
    // engine to quit, which is only recorded as a flag the test can read.
    NavWorld w;
    ASSERT_TRUE(w.load("MainScreen"));
    w.frames(2);
    w.key("escape");
    EXPECT_TRUE(w.engine->quitRequested());
}

// ---- the main screen ------------------------------------------------------------------------

TEST(MainScreen, ItsButtonsLeadToEveryScreen) {
    // A fresh world for each button, since a tap leaves the main screen. The store is empty, so
    // the endless mode is still locked, and its locked button must lead to EndlessMode all the
    // same.
    for (auto [button, to] : {std::pair{"PlayButton", "LevelsMenu"},
                              std::pair{"EndlessLockedButton", "EndlessMode"},
                              std::pair{"TournamentButton", "TournamentScreen"},
                              std::pair{"LeaderBoardButton", "LeaderBoard"},
                              std::pair{"AdviceButton", "RabbiAdvice"},
                              std::pair{"SignInButton", "DemoScene2"}}) {
        NavWorld w;
        ASSERT_TRUE(w.load("MainScreen"));
        w.frames(1);
        ASSERT_TRUE(w.tap(button)) << button;
        EXPECT_EQ(w.scene(), to) << button;
    }
}

TEST(MenuMusic, EveryMenuKeepsTheMenuMusicGoingAndTheHubLeadsToTheLeaderboards) {
    NavWorld w;
    ASSERT_TRUE(w.load("TournamentScreen"));
    w.frames(1);
    // The instance is set up by the loaded scene, not by the test, so it is checked before it is
    // dereferenced.
    ASSERT_TRUE(GameSettings::Instance);
    EXPECT_TRUE(GameSettings::Instance->MusicPlaying(0));
    ASSERT_TRUE(w.tap("LeadersButton"));
    EXPECT_EQ(w.scene(), "LeaderBoard");
    // Asked again after the scene change: the settings object must still be reachable and track 0
    // still playing.
    EXPECT_TRUE(GameSettings::Instance->MusicPlaying(0));
}

// Exactly one of the two objects may show. With no StoreData record at all the mode counts as
// locked, and it opens on the string "True". The record is written before the load because the
// choice is checked without running a frame.
TEST(MainScreen, TheEndlessButtonShowsOpenOrLockedAsTheStoreRecordSays) {
    for (bool open : {false, true}) {
        NavWorld w;
        if (open) w.prefs->writeString("StoreData", R"({"EndlessModeOpen":"True"})");
        ASSERT_TRUE(w.load("MainScreen"));
        EXPECT_EQ(shown(*w.engine, "EndlessModeOpen"), open);
        EXPECT_EQ(shown(*w.engine, "EndlessModeLock"), !open);
    }
}

}  // namespace
}  // namespace zb

namespace zb {
namespace {

// ---- the pause menu of a level ----------------------------------------------------------------

TEST(PauseMenuOfALevel, ResumeRestartAndLevelsAreTheOnlyWaysOnAndEachWorks) {
    NavWorld w;
    ASSERT_TRUE(w.load("1"));
    w.frames(2);
    // Looks the button up anew on each call, so it stays valid after the restart has replaced the
    // scene. It asks the image component whether it is running, not whether the object is live.
    auto corner = [&](const char* path) {
        return w.engine->find(path)->component<ScreenImage>()->isRunning();
    };
    // A failed ASSERT in here leaves only the lambda, not the test, so the steps after the call
    // would still run.
    auto pause = [&] {
        w.engine->find("GUI")->sendNamed("PauseGame");
        w.frames(1);
        ASSERT_EQ(w.engine->time.timeScale, 0);
        ASSERT_TRUE(shown(*w.engine, "PauseMenu(Clone)"));
    };
    pause();
    EXPECT_EQ(w.engine->find("PauseMenu(Clone)/LevelNumber")->component<TextMesh>()->shownText(),
              "Level 1");
    EXPECT_FALSE(corner("GUI/PauseButton"));
    EXPECT_FALSE(corner("GUI/RestartButton"));
    ASSERT_TRUE(w.tap("PauseMenu(Clone)/Resume"));
    // Taps need frames, and these frames run with a time scale of 0: the menu has to react while
    // game time stands still.
    EXPECT_EQ(w.engine->time.timeScale, 1);
    EXPECT_FALSE(shown(*w.engine, "PauseMenu(Clone)"));
    EXPECT_TRUE(corner("GUI/PauseButton"));

    pause();
    // Restart loads the same level again, so the scene name alone could not show that it worked;
    // the time scale, the counter and the vanished menu do.
    ASSERT_TRUE(w.tap("PauseMenu(Clone)/Restart"));
    EXPECT_EQ(w.scene(), "Level1");
    EXPECT_EQ(w.engine->time.timeScale, 1);  // the new run is not paused
    // The store was empty, so this one restart brings the shared advertisement counter to 1, below
    // the 3 at which a restart asks for one.
    EXPECT_EQ(w.prefs->readInt("ShowAdvertisementOnWin"), 1);
    EXPECT_FALSE(shown(*w.engine, "PauseMenu(Clone)"));

    // The restarted level must be able to pause again with a menu of its own.
    pause();
    ASSERT_TRUE(w.tap("PauseMenu(Clone)/LevelMenu"));
    EXPECT_EQ(w.scene(), "LevelsMenu");
    // The time scale belongs to the engine and outlives the scene, so leaving the level has to put
    // it back to 1 or the level grid would stand still.
    EXPECT_EQ(w.engine->time.timeScale, 1);
}

}  // namespace
}  // namespace zb
