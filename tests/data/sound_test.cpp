// Sound: every effect from its resource path at its volume, the Cossack's punch and shout, and
// silence while the switch is off.
#include <gtest/gtest.h>

#include <map>

#include "data/game_settings.hpp"
#include "data/sound.hpp"
#include "fixtures/frame/frame_world.hpp"

namespace zb {
namespace {

// Keeps only voices flagged oneShot and keys them by clip name, so two voices of the same clip
// fold into one entry. The map's size is therefore a count of distinct clips, not of voices.
std::map<std::string, float> oneShots(const Audio& audio) {
    std::map<std::string, float> out;
    for (const AudioVoiceInfo& v : audio.voices())
        if (v.oneShot) out[v.clip] = v.volume;
    return out;
}

class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Scene 0 comes first because it supplies the GameSettings object that
        // SwitchOffPlaysNoEffect uses, and that object survives the load of scene 2.
        ASSERT_TRUE(w.load(0));
        ASSERT_TRUE(w.load(2));
        w.frame();  // the scene starts: the clips load
        ASSERT_TRUE(Sound::Instance);
    }
    test::FrameWorld w;
};

TEST_F(SoundTest, EachEffectPlaysItsClipOnceAtItsVolume) {
    struct Case {
        void (Sound::*play)();
        const char* clip;
        float volume;
    };
    const Case cases[] = {
        {&Sound::PlayAudioBook, "Sound/Book", 1},
        {&Sound::PlayAudioTorah, "Sound/Torah", 2},
        {&Sound::PlayAudioHala, "Sound/Kosher", 2},
        {&Sound::PlayAudioPunch, "Sound/Punch", 1},
        {&Sound::PlayAudioHaloshes, "Sound/Haloshes", 1},
        {&Sound::PlayAudioKruv, "Sound/Kruv", 1},
        {&Sound::PlayAudioSlide, "Sound/Slide", 1},
        {&Sound::PlayAudioClick, "Sound/Click", 1},
        {&Sound::PlayAudioLand, "Sound/Land", 1},
        {&Sound::PlayAudioBreak, "Sound/Break", 1},
        {&Sound::PlayAudioPopUp, "Sound/Popup", 1},
        {&Sound::PlayAudioPig, "Sound/Pig", 1},
        {&Sound::PlayAudioTimeMachine, "Sound/TimeMachine", 1},
        {&Sound::PlayAudioMessiahMode, "Sound/MessiahMode", 1},
        {&Sound::PlayAudioStumble, "Sound/Stumble", 1},
        {&Sound::PlayAudioOyVey, "Sound/OyVey", 1},
        {&Sound::PlayAudioMazalTov, "Sound/MazalTov", 1},
        {&Sound::PlayAudioHandOfGod, "Sound/HandOfGod", 1},
        {&Sound::PlayAudioAngelOfBooks, "Sound/AngelOfBooks", 1},
        {&Sound::PlayAudioDeadLevel, "Sound/DeadLevel", 1},
        {&Sound::PlayAudioEndLevel, "Sound/EndLevel", 1},
        {&Sound::PlayAudioPunchToFloor, "Sound/PunchToFloor", 2},
        {&Sound::PlayAudioBomb, "Sound/Bomb", 2},
        {&Sound::PlayAudioHighScore, "Sound/HighScore", 3},
        {&Sound::PlayAudioBuyWithBooks, "Sound/BuyStore", 1},
    };
    Sound& s = *Sound::Instance;
    for (const Case& c : cases) {
        // Without this long step the previous case's clip would still be in the voice list and the
        // size check below would see two entries.
        w.audio->update(60);  // let whatever sounded before end
        (s.*c.play)();
        auto shots = oneShots(*w.audio);
        ASSERT_EQ(shots.size(), 1u) << c.clip;
        EXPECT_EQ(shots.begin()->first, c.clip);
        EXPECT_FLOAT_EQ(shots.begin()->second, c.volume) << c.clip;
    }
    // Effects overlap instead of cutting each other off.
    w.audio->update(60);
    s.PlayAudioBook();
    s.PlayAudioBook();
    // Counted over the voices themselves, since oneShots would merge both books into one key and
    // hide a lost effect.
    int books = 0;
    for (const AudioVoiceInfo& v : w.audio->voices()) books += v.oneShot && v.clip == "Sound/Book";
    EXPECT_EQ(books, 2);
}

TEST_F(SoundTest, CossackHitPlaysThePunchAndExactlyOneShout) {
    std::map<std::string, int> shouts;
    // Sixty hits give the random choice room: if the four shouts are equally likely, the chance
    // that a given one never comes up is 0.75 to the 60th, about 3 in 100 million.
    for (int i = 0; i < 60; ++i) {
        w.audio->update(60);
        Sound::Instance->PlayAudioGoim();
        auto shots = oneShots(*w.audio);
        // Two distinct clips, one of them the punch, leave exactly one shout for this hit.
        ASSERT_EQ(shots.size(), 2u);
        EXPECT_TRUE(shots.count("Sound/Punch"));
        for (const auto& [clip, volume] : shots)
            if (clip != "Sound/Punch") ++shouts[clip];
    }
    // This has to stand before the loop below, because shouts[clip] inserts a zero entry for a
    // name that is missing and would change the size.
    EXPECT_EQ(shouts.size(), 4u);  // Goim, Drek, Gevalt, Sheigez all come up
    for (const char* clip : {"Sound/Goim", "Sound/Drek", "Sound/Gevalt", "Sound/Sheigez"})
        EXPECT_GT(shouts[clip], 0) << clip;
}

// Covers both ways an effect is started, the single clip and the punch with a random shout. Only
// one-shot voices are looked at, so music has no bearing on the result.
TEST_F(SoundTest, SwitchOffPlaysNoEffect) {
    GameSettings::Instance->Music(false);
    Sound::Instance->PlayAudioBook();
    Sound::Instance->PlayAudioGoim();
    EXPECT_TRUE(oneShots(*w.audio).empty());
}

}  // namespace
}  // namespace zb
