// The menus' settings panel, credits window and testers' tools: the music switch survives a
// restart, the movie button's story comes back to its menu, the panels slide, the debug buttons
// show only with the switch on, and opening all levels and erasing the data do what they say.
#include <gtest/gtest.h>

#include "core/drop_down_window.hpp"
#include "data/game_settings.hpp"
#include "data/level_progress.hpp"
#include "menu_world.hpp"
#include "menus/debug_game.hpp"
#include "menus/debug_object.hpp"
#include "menus/delete_all_data.hpp"
#include "menus/open_all_levels.hpp"
#include "menus/settings_window.hpp"
#include "menus/show_credits.hpp"
#include "menus/story_begin.hpp"
#include "menus/toggle_button.hpp"
#include "platform/log.hpp"
#include "platform/sprite_renderer.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

using test::MenuWorld;

// Presses the settings menu's buttons by sending their named messages, then checks what reached
// the prefs, GameSettings, the objects' positions or the loaded scene. The music toggle reads the
// reverse of the setting: isOn is true while Music() is false. Most checks use one MenuWorld, but
// the restart case gives two worlds the same prefs file in turn. GameSettings::Instance and
// DebugGame::forcedOn are static, so they are reached without going through a world.
bool musicToggleOn(const MenuWorld& w) {
    return w.find("SettingsWindow/Sound")->component<ToggleButton>()->isOn;
}

TEST(SettingsWindow, TheMusicSwitchIsKeptAfterARestart) {
    test::TempDir tmp;
    const std::string file = tmp.file("prefs.sqlite");
    {
        // The inner scope ends this world before the next one opens the same file, which is what
        // makes the second block a restart.
        MenuWorld w(std::make_shared<Prefs>(file));
        ASSERT_TRUE(w.load("SettingsMenu"));
        EXPECT_TRUE(GameSettings::Instance->Music()) << "a fresh installation plays music";
        EXPECT_FALSE(musicToggleOn(w));
        w.find("SettingsWindow")->sendNamed("SetMusic");
        EXPECT_FALSE(GameSettings::Instance->Music());
        EXPECT_TRUE(musicToggleOn(w)) << "the switch shows the music off";
        // The whole stored text is compared, with the value as the string "False" and not a JSON
        // boolean, so a change of the saved format shows up here.
        EXPECT_EQ(w.prefs->readString("GameSettings"), R"({"Music": "False"})");
    }
    {
        MenuWorld w(std::make_shared<Prefs>(file));
        ASSERT_TRUE(w.load("SettingsMenu"));
        EXPECT_FALSE(GameSettings::Instance->Music());
        EXPECT_TRUE(musicToggleOn(w));
        // The same message flips the setting both ways: the first block went from on to off, this
        // one goes back from off to on.
        w.find("SettingsWindow")->sendNamed("SetMusic");
        EXPECT_TRUE(GameSettings::Instance->Music());
        EXPECT_FALSE(musicToggleOn(w));
    }
}

TEST(SettingsWindow, TheMovieButtonsStoryComesBackToItsMenu) {
    MenuWorld w;
    ASSERT_TRUE(w.load("SettingsMenu"));
    w.find("SettingsWindow")->sendNamed("ShowMovie");
    w.frame();
    // The story object looked up below exists only in this scene, so a failed switch has to end
    // the test.
    ASSERT_EQ(w.scene(), "StoryScreenBegin");
    // The return place is kept as a build index, written before the story scene takes over.
    EXPECT_EQ(w.prefs->readInt(StoryBegin::kReturnKey), MenuWorld::kSettingsMenu);
    // Three taps go through the pictures and the fourth leaves the scene.
    for (int tap = 0; tap < 4; ++tap) {
        w.find("StoryBegin")->sendNamed("NextImage");
        w.frame();
    }
    EXPECT_EQ(w.scene(), "SettingsMenu");
}

TEST(MenuPanels, TheSettingsPanelSlidesAndTheCreditsWindowDrops) {
    MenuWorld w;
    ASSERT_TRUE(w.load("SettingsMenu"));
    // A height chosen by the test and set before the window opens, so reaching 300 later can only
    // come from this setting.
    GameSettings::Instance->WindowHeight = 300;
    Object* panel = w.find("SettingsWindow");
    Object* credits = w.find("Credits");
    // The positions are read through lambdas because they change with every run of frames.
    auto x = [&] { return panel->transform.localPosition.x; };
    auto y = [&] { return credits->transform.localPosition.y; };

    panel->sendNamed("ShowSettings");
    // Each slide gets 0.55 s and is then compared for the exact end position, so a slower slide
    // fails here.
    w.run(0.55f);
    EXPECT_FLOAT_EQ(x(), SettingsWindow::kOpenX);
    panel->sendNamed("ShowSettings");
    w.run(0.55f);
    EXPECT_FLOAT_EQ(x(), SettingsWindow::kClosedX);

    auto* window = credits->component<ShowCredits>();
    credits->sendNamed("ShowWindow");
    w.run(0.5f);
    EXPECT_LT(y(), DropDownWindow::kClosedHeight) << "on its way down";
    // The way down gets 0.5 + 0.55 = 1.05 s in all, while the way back up below has to be done
    // within 0.55 s.
    w.run(0.55f);
    EXPECT_FLOAT_EQ(y(), 300) << "the open height comes from the settings";
    EXPECT_TRUE(window->toggle);
    credits->sendNamed("ShowWindow");
    w.run(0.55f);
    EXPECT_FLOAT_EQ(y(), DropDownWindow::kClosedHeight);
    EXPECT_FALSE(window->toggle);
    credits->sendNamed("ShowWindow");
    // After 0.3 s the window is still moving, so the close has to take over from an unfinished
    // drop and also leave toggle false.
    w.run(0.3f);
    credits->sendNamed("CloseWindow");  // turns round half way down
    w.run(0.55f);
    EXPECT_FLOAT_EQ(y(), DropDownWindow::kClosedHeight);
    EXPECT_FALSE(window->toggle);
}

TEST(DebugObject, ShowsOnlyWhileTheDebugSwitchIsOn) {
    struct Case {
        const char* name;
        // hasSwitch puts a DebugGame in the scene, debug is that switch's own setting, commandLine
        // stands for --debug, and shown is the expected result.
        bool hasSwitch, debug, commandLine, shown;
    };
    for (const Case& c : {Case{"switch off", true, false, false, false},
                          Case{"switch on", true, true, false, true},
                          Case{"--debug turns an off switch on", true, false, true, true},
                          Case{"a scene without a switch", false, false, false, false},
                          Case{"--debug needs a switch in the scene", false, false, true, false}}) {
        SCOPED_TRACE(c.name);
        DebugGame::forcedOn = c.commandLine;
        MenuWorld w;
        ASSERT_TRUE(w.load("MainScreen"));
        // The switch has to exist before the button: the button's state is checked right after
        // attaching, with no frame between, so DebugObject has decided by then.
        if (c.hasSwitch) w.engine->CreateObject("Debug").attach<DebugGame>().debug = c.debug;
        Object& button = w.engine->CreateObject("OpenAllLevels");
        button.attach<DebugObject>();
        EXPECT_EQ(button.liveSelf(), c.shown);
    }
    // The flag is static and would otherwise stay set for the tests that follow.
    DebugGame::forcedOn = false;
}

TEST(DebugObject, TheShippedSettingsSceneKeepsItsButtonsHidden) {
    MenuWorld w;
    ASSERT_TRUE(w.load("SettingsMenu"));
    EXPECT_FALSE(w.find("OpenAll")->liveSelf());
}

TEST(DebugTools, OpenAllLevelsUnlocksEveryLevelUnderItsTwoDigitKey) {
    MenuWorld w;
    ASSERT_TRUE(w.load("SettingsMenu"));
    // Capturing starts before the button is pressed, so that its log line is counted.
    log::Capture logged;
    w.find("OpenAll")->component<OpenAllLevels>()->OpenLevels();
    // Exactly one line is expected for the whole action, not one for each level.
    EXPECT_EQ(logged.count("INFO working: the debug tool unlocks every level"), 1u);
    for (int n = 1; n <= 30; ++n) EXPECT_TRUE(progress::LevelUnlocked(n)) << "level " << n;
    EXPECT_EQ(w.prefs->readInt("Level09"), 1);
    EXPECT_EQ(w.prefs->readInt("Level10"), 1);
    EXPECT_FALSE(w.prefs->has("Level9")) << "no one-digit keys";
    // Thirty entries for thirty levels: the tool writes nothing besides the level keys.
    EXPECT_EQ(w.prefs->entries().size(), 30u);
}

TEST(DebugTools, AfterOpenAllLevelsTheLevelGridShowsEveryLevelOpen) {
    MenuWorld w;
    ASSERT_TRUE(w.load("SettingsMenu"));
    w.find("OpenAll")->component<OpenAllLevels>()->OpenLevels();
    // The grid is loaded in the same world, so it reads the prefs that the tool has just filled.
    ASSERT_TRUE(w.load("LevelsMenu"));
    w.frame();
    for (int n = 1; n <= 30; ++n) {
        Object* off = w.find(progress::LevelKey(n) + "/LevelOff");
        ASSERT_TRUE(off) << "level " << n;
        EXPECT_EQ(off->component<SpriteRenderer>()->sprite, "LevelRegular") << "level " << n;
    }
    Object* marker = w.find("OpenLevel");
    ASSERT_TRUE(marker);
    // Climbs from the marker through all its ancestors. A level's own object has a seven-character
    // name such as "Level09", which the length check tells apart from longer names such as
    // "LevelsMenu".
    for (const Object* p = marker->parent(); p; p = p->parent())
        EXPECT_FALSE(p->name.rfind("Level", 0) == 0 && p->name.size() == 7)
            << "the next-to-open marker sits on " << p->name;
}

TEST(DebugTools, DeleteAllDataErasesEverySavedValue) {
    MenuWorld w;
    ASSERT_TRUE(w.load("SettingsMenu"));
    // Values of several kinds are stored first, numbers as well as JSON text, so that an erase
    // limited to some keys would leave entries behind.
    w.prefs->writeInt("TotalBooks", 40);
    w.prefs->writeInt("PlayFirstTime", 1);
    w.prefs->writeString("Mission1", R"({"Star1": "True"})");
    w.prefs->writeString("StoreData", "{}");
    w.find("SettingsWindow")->sendNamed("SetMusic");  // writes "GameSettings"
    w.engine->CreateObject("Erase").attach<DeleteAllData>().DeleteData();
    EXPECT_TRUE(w.prefs->entries().empty());
    // readInt returns the given default only when the key is absent; 99 differs from the stored 1,
    // so it shows that the key is gone and not merely reset.
    EXPECT_EQ(w.prefs->readInt("PlayFirstTime", 99), 99) << "the next start is a fresh installation";
}

}  // namespace
}  // namespace zb
