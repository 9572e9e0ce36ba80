// GameSettings: the sound switch and its record, the master volume, the music players and the
// one settings object across scene loads.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/game_settings.hpp"
#include "data/sound.hpp"
#include "fixtures/frame/frame_world.hpp"

namespace zb {
namespace {

using test::FrameWorld;

enum Track { kMenu = 0, kLevel = 1, kMessiah = 2, kAngel = 3 };

int settingsObjects(Engine& e) {
    int n = 0;
    for (Object* r : e.roots())
        if (!r->isDestroyed() && r->component<GameSettings>()) ++n;
    return n;
}

TEST(GameSettingsTest, FirstStartPlaysMenuMusicAndSwitchingOffSilencesAndSaves) {
    FrameWorld w;
    ASSERT_TRUE(w.load(0));
    GameSettings& gs = *GameSettings::Instance;
    EXPECT_TRUE(gs.Music());
    EXPECT_FALSE(w.prefs->has("GameSettings"));
    EXPECT_EQ(gs.WindowHeight, 335);
    EXPECT_EQ(gs.WindowHeightPolania, 335);
    ASSERT_EQ(gs.aSources.size(), 4u);
    EXPECT_TRUE(gs.MusicPlaying(kMenu));
    EXPECT_FLOAT_EQ(w.audio->masterVolume(), 1);

    gs.Music(false);
    EXPECT_EQ(w.prefs->readString("GameSettings"), R"({"Music": "False"})");
    EXPECT_FLOAT_EQ(w.audio->masterVolume(), 0);
    EXPECT_FALSE(w.audio->anythingAudible());
    gs.Music(true);
    EXPECT_EQ(w.prefs->readString("GameSettings"), R"({"Music": "True"})");
    EXPECT_FLOAT_EQ(w.audio->masterVolume(), 1);
}

TEST(GameSettingsTest, SwitchOffLastsAcrossARestart) {
    auto dir = std::filesystem::temp_directory_path() /
               ("zb-frame-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "prefs.sqlite").string();
    {
        FrameWorld w(std::make_shared<Prefs>(file));
        ASSERT_TRUE(w.load(0));
        GameSettings::Instance->Music(false);
    }
    {
        FrameWorld w(std::make_shared<Prefs>(file));
        ASSERT_TRUE(w.load(0));
        GameSettings& gs = *GameSettings::Instance;
        EXPECT_FALSE(gs.Music());
        EXPECT_FLOAT_EQ(w.audio->masterVolume(), 0);
        EXPECT_FALSE(gs.MusicPlaying(kMenu));

        // A level: its track does not start, the menu music stays stopped, effects stay silent.
        ASSERT_TRUE(w.load(3));
        w.frame();
        EXPECT_FALSE(gs.MusicPlaying(kLevel));
        Sound::Instance->PlayAudioBook();
        Sound::Instance->PlayAudioGoim();
        EXPECT_TRUE(w.audio->voices().empty());

        // Switching on in the settings window, which then starts the menu track.
        gs.Music(true);
        gs.StartLevelAudio(kMenu);
        EXPECT_TRUE(gs.MusicPlaying(kMenu));
        EXPECT_TRUE(w.audio->anythingAudible());
    }
    std::filesystem::remove_all(dir);
}

TEST(GameSettingsTest, OneSettingsObjectWhoseMusicCarriesAcrossLoads) {
    FrameWorld w;
    ASSERT_TRUE(w.load(0));
    GameSettings* first = GameSettings::Instance.get();
    ASSERT_TRUE(w.load(8));  // the level's StartLevelAudio switches to the level track
    w.frame();
    EXPECT_EQ(GameSettings::Instance.get(), first);
    EXPECT_FALSE(first->MusicPlaying(kMenu));
    EXPECT_TRUE(first->MusicPlaying(kLevel));

    ASSERT_TRUE(w.load(8));
    w.frame();
    ASSERT_TRUE(w.load(0));  // the first scene again: its new copy leaves
    w.frame();
    EXPECT_EQ(settingsObjects(*w.engine), 1);
    EXPECT_EQ(GameSettings::Instance.get(), first);
    EXPECT_TRUE(first->MusicPlaying(kLevel));
}

TEST(GameSettingsTest, TracksSwitchAndTheAngelBackgroundPlaysOnTop) {
    FrameWorld w;
    ASSERT_TRUE(w.load(0));
    GameSettings& gs = *GameSettings::Instance;
    gs.StartLevelAudio(kLevel);
    gs.StartAngelOfBooksAndLoveBg();
    EXPECT_TRUE(gs.MusicPlaying(kLevel));
    EXPECT_TRUE(gs.MusicPlaying(kAngel));
    gs.StopAngelOfBooksAndLoveBg();
    EXPECT_TRUE(gs.MusicPlaying(kLevel));
    EXPECT_FALSE(gs.MusicPlaying(kAngel));

    gs.StartLevelAudio(kMessiah);
    EXPECT_FALSE(gs.MusicPlaying(kLevel));
    EXPECT_TRUE(gs.MusicPlaying(kMessiah));
    gs.StopLevelAudio();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(gs.MusicPlaying(i));

    // With the switch off the stop operations leave the players alone.
    gs.StartLevelAudio(kLevel);
    gs._music = false;
    gs.StopLevelAudio();
    EXPECT_TRUE(gs.MusicPlaying(kLevel));
}

}  // namespace
}  // namespace zb
