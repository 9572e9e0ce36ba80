// The audio service's playing state, with and without a sound device (SDL's dummy driver under
// ctest), and with every clip over a second streamed (as music is) rather than decoded whole.
// Fixture clips in tests/fixtures/audio: Tone (0.5 s), Loop (2 s), NotOgg (plain text).
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/audio.hpp"
#include "platform/log.hpp"

namespace zb {
namespace {

// Steps the audio service's clock by hand and checks what its players, voices and log then report.
// All tests but the last run once per mode: with no device asked for, with one, and with one plus
// a low streaming limit, and the playing state must come out the same in each. A test makes its
// service through the fixture and binds players to it. Time passes only in update, by the seconds
// given, so clip ends and loop positions are plain sums that do not depend on the wall clock.
enum class Mode { Silent, Device, Streaming };

class AudioTest : public ::testing::TestWithParam<Mode> {
  protected:
    static Audio::Config config(Mode mode, int playerChannels = 16, int oneShotChannels = 32) {
        Audio::Config c;
        c.openDevice = mode != Mode::Silent;
        // A limit of one second splits the fixtures: Tone at 0.5 s is decoded whole, Loop at 2 s
        // is streamed.
        if (mode == Mode::Streaming) c.streamLongerThan = 1;
        c.playerChannels = playerChannels;
        c.oneShotChannels = oneShotChannels;
        c.resourceRoot = std::string(ZOLBAR_SOURCE_DIR) + "/tests/fixtures/audio";
        return c;
    }
    // Returned by pointer so that a test can end the service while a player still refers to it.
    std::unique_ptr<Audio> make(int playerChannels = 16, int oneShotChannels = 32) {
        return std::make_unique<Audio>(config(GetParam(), playerChannels, oneShotChannels));
    }
};

TEST_P(AudioTest, ClipsAreCachedAndMissingOnesLoggedOnce) {
    log::Capture cap;
    auto audio = make();
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    // A device is only certain under the dummy driver. Elsewhere the machine may have none, so
    // these two checks are left out.
    if (GetParam() != Mode::Silent && driver && std::string(driver) == "dummy") {
        EXPECT_TRUE(audio->hasDevice());
        EXPECT_EQ(audio->clip("Loop")->streamed(), GetParam() == Mode::Streaming);
    }
    auto tone = audio->clip("Tone");
    ASSERT_TRUE(tone);
    EXPECT_NEAR(tone->length(), 0.5f, 0.01f);
    EXPECT_EQ(tone->path(), "Tone");
    // Compares pointers: the second request must give the very same clip, not an equal copy.
    EXPECT_EQ(audio->clip("Tone"), tone);
    EXPECT_NEAR(audio->clip("Loop.ogg")->length(), 2.0f, 0.01f);

    // Each request gives null, but only the first of the three may log, so the service has to
    // remember failures as well as clips.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio->clip("Sound/Nothing"), nullptr);
        EXPECT_EQ(audio->clip("NotOgg"), nullptr);
    }
    EXPECT_EQ(cap.count("Audio clip not found: Sound/Nothing"), 1u);
    EXPECT_EQ(cap.count("NotOgg"), 1u);

    // A missing clip plays nothing, from a player or as a free one-shot.
    AudioPlayer player(*audio);
    player.setClip(audio->clip("Sound/Nothing"));
    player.play();
    player.playOneShot(nullptr);
    audio->playOneShot(audio->clip("Sound/Nothing"));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(audio->voices().empty());
}

TEST_P(AudioTest, OneShotsOverlapAndEndWithTheirClip) {
    auto audio = make();
    auto tone = audio->clip("Tone");
    AudioPlayer effects(*audio);
    effects.setVolume(0.5f);
    effects.playOneShot(tone, 2);
    // Puts the first one-shot 0.2 s ahead of the two started next, so that they end at different
    // updates.
    audio->update(0.2f);
    effects.playOneShot(tone);
    audio->playOneShot(tone, 0.3f);
    // The third one-shot was started on the service itself, so it counts for no player and its
    // voice has source 0.
    EXPECT_EQ(effects.oneShotsPlaying(), 2);
    EXPECT_FALSE(effects.isPlaying());  // one-shots are not the player's clip
    ASSERT_EQ(audio->voices().size(), 3u);
    EXPECT_FLOAT_EQ(audio->voices()[0].volume, 1.0f);  // 0.5 times the scale 2
    EXPECT_EQ(audio->voices()[2].source, 0u);

    // The first voice becomes 0.25 times its scale of 2, which is 0.5. The free one-shot keeps its
    // 0.3, as no player's volume applies to it.
    effects.setVolume(0.25f);  // reaches what the player is sounding, scale kept
    EXPECT_FLOAT_EQ(audio->voices()[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(audio->voices()[2].volume, 0.3f);

    audio->update(0.31f);  // the first ran 0.51 s
    EXPECT_EQ(effects.oneShotsPlaying(), 1);
    // The remaining two have now run 0.31 + 0.2 = 0.51 s, past the 0.5 s clip.
    audio->update(0.2f);
    EXPECT_TRUE(audio->voices().empty());
}

TEST_P(AudioTest, MasterVolumeZeroSilencesEverythingAndKeepsItsPlace) {
    auto audio = make();
    AudioPlayer music(*audio);
    music.setClip(audio->clip("Loop"));
    music.setLoop(true);
    music.play();
    audio->setMasterVolume(0);
    audio->playOneShot(audio->clip("Tone"));
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(audio->voices().size(), 2u);
    for (const auto& v : audio->voices()) EXPECT_EQ(v.audible, 0.0f) << v.clip;
    EXPECT_FALSE(audio->anythingAudible());

    // Values outside 0 to 1 are clamped: 3 reads back as 1, and -1 as 0.
    audio->setMasterVolume(3);
    EXPECT_EQ(audio->masterVolume(), 1.0f);
    EXPECT_TRUE(audio->anythingAudible());
    audio->setMasterVolume(-1);
    EXPECT_EQ(audio->masterVolume(), 0.0f);
}

TEST_P(AudioTest, SeveralMusicPlayersSoundAtOnceAndStopAlone) {
    auto audio = make();
    auto loop = audio->clip("Loop");
    std::vector<std::unique_ptr<AudioPlayer>> tracks;
    for (int i = 0; i < 4; ++i) {
        tracks.push_back(std::make_unique<AudioPlayer>(*audio));
        tracks.back()->setClip(loop);
        tracks.back()->setLoop(true);
    }
    tracks[1]->play();
    audio->update(0.5f);
    tracks[3]->play();
    // 40 one-shots overrun their 32 channels. Players' clips have channels of their own, so both
    // tracks must survive this.
    for (int i = 0; i < 40; ++i) audio->playOneShot(audio->clip("Tone"));  // floods effects only
    audio->update(4.75f);
    EXPECT_TRUE(tracks[1]->isPlaying());
    EXPECT_TRUE(tracks[3]->isPlaying());
    EXPECT_FALSE(tracks[0]->isPlaying());
    // Track 1 ran 0.5 + 4.75 = 5.25 s, two full loops and 1.25 s. Track 3 missed the first 0.5 s,
    // so it stands at 4.75 - 4 = 0.75 s.
    EXPECT_NEAR(tracks[1]->time(), 1.25f, 1e-3f);  // 5.25 s into a 2 s loop
    EXPECT_NEAR(tracks[3]->time(), 0.75f, 1e-3f);

    tracks[3]->stop();
    EXPECT_FALSE(tracks[3]->isPlaying());
    EXPECT_TRUE(tracks[1]->isPlaying());
    EXPECT_EQ(tracks[3]->time(), 0.0f);

    // The list can be empty only because track 3 was stopped and the one-shots ran out during the
    // long update.
    tracks[1].reset();  // a destroyed player leaves nothing sounding
    EXPECT_TRUE(audio->voices().empty());
}

TEST_P(AudioTest, PlayRestartsStopEndsClipAndOwnOneShots) {
    auto audio = make();
    auto tone = audio->clip("Tone");
    AudioPlayer a(*audio), b(*audio);
    a.setClip(tone);
    a.play();
    audio->update(0.4f);
    a.play();  // restarts, does not stack
    EXPECT_NEAR(a.time(), 0.0f, 1e-6f);
    // 0.8 s after the first play the clip still sounds, being only 0.4 s into its second run. The
    // next 0.11 s takes it past 0.5 s.
    audio->update(0.4f);
    EXPECT_TRUE(a.isPlaying());
    audio->update(0.11f);
    EXPECT_FALSE(a.isPlaying());

    a.play();
    a.playOneShot(tone);
    b.playOneShot(tone);
    // Ends a's clip and a's one-shot together, while b's one-shot of the same clip plays on.
    a.stop();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(a.oneShotsPlaying(), 0);
    EXPECT_EQ(b.oneShotsPlaying(), 1);

    AudioPlayer silent(*audio);
    silent.play();  // no clip
    EXPECT_FALSE(silent.isPlaying());
}

TEST_P(AudioTest, FullPoolsDropTheOldestNonLoopingVoice) {
    auto audio = make(2, 2);
    auto tone = audio->clip("Tone");
    auto loop = audio->clip("Loop");
    audio->playOneShot(tone, 0.1f);
    audio->playOneShot(tone, 0.2f);
    // Both one-shot channels are taken, so the oldest voice, at 0.1, gives way and 0.2 moves to
    // the front.
    audio->playOneShot(tone, 0.3f);
    ASSERT_EQ(audio->voices().size(), 2u);
    EXPECT_FLOAT_EQ(audio->voices()[0].volume, 0.2f);

    AudioPlayer music(*audio), jingle(*audio), third(*audio);
    music.setClip(loop);
    music.setLoop(true);
    jingle.setClip(tone);
    third.setClip(tone);
    // The order of these calls matters. Music is the oldest when third needs a channel, but it
    // loops, so jingle is dropped instead.
    music.play();
    jingle.play();
    third.play();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(jingle.isPlaying());
    EXPECT_TRUE(third.isPlaying());
    // Two one-shots and two player clips: filling one pool took nothing from the other.
    EXPECT_EQ(audio->voices().size(), 4u);
}

TEST_P(AudioTest, PausedClocksStandStillAndOutlivedPlayersAreHarmless) {
    auto audio = make();
    auto player = std::make_unique<AudioPlayer>(*audio);
    player->setClip(audio->clip("Tone"));
    player->play();
    audio->setPaused(true);
    // Ten times the length of the clip, yet it must not end, since a paused service does not count
    // this time.
    audio->update(5);
    EXPECT_TRUE(player->isPlaying());
    audio->setPaused(false);
    audio->update(0.6f);
    EXPECT_FALSE(player->isPlaying());

    player->play();
    // The service goes first. From here the player's calls, and its destruction below, must do
    // nothing rather than reach the service that is gone.
    audio.reset();
    player->play();
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    player.reset();
}

// The clips and tracks the game's sound player and music players name, as the asset script makes
// them: present, decodable, short effects and loops of 20-40 s.
TEST_P(AudioTest, EveryGameClipLoads) {
    Audio::Config c = config(GetParam());
    c.resourceRoot = std::string(ZOLBAR_SOURCE_DIR) + "/assets/Resources";
    Audio audio(c);
    // Starts after the service is made, so the check for an empty log covers loading the clips and
    // not opening the device.
    log::Capture cap;
    for (const char* name :
         {"Book",     "Torah",        "Kosher",   "Punch",     "Goim",         "Drek",
          "Gevalt",   "Sheigez",      "Haloshes", "Kruv",      "Slide",        "Click",
          "Land",     "Break",        "Popup",    "Pig",       "TimeMachine",  "MessiahMode",
          "Stumble",  "OyVey",        "MazalTov", "HandOfGod", "AngelOfBooks", "DeadLevel",
          "EndLevel", "PunchToFloor", "Bomb",     "HighScore", "BuyStore"}) {
        auto clip = audio.clip(std::string("Sound/") + name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.03f) << name;
        EXPECT_LT(clip->length(), 3.0f) << name;
        // Not asked in Streaming mode, where an effect longer than one second would rightly be
        // streamed.
        if (GetParam() == Mode::Device) {
            EXPECT_FALSE(clip->streamed()) << name;
        }
    }
    for (const char* name : {"Menu", "Level", "Messiah", "AngelOfBooks"}) {
        auto clip = audio.clip(std::string("Music/") + name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GE(clip->length(), 20.0f) << name;
        EXPECT_LE(clip->length(), 40.0f) << name;
        // Music plays from its compressed file: nothing of it is decoded at load.
        EXPECT_EQ(clip->streamed(), audio.hasDevice()) << name;
    }
    EXPECT_TRUE(cap.lines().empty());
}

// The lambda makes the mode part of each test's name, so a failure shows Streaming rather than an
// index.
INSTANTIATE_TEST_SUITE_P(Modes, AudioTest,
                         ::testing::Values(Mode::Silent, Mode::Device, Mode::Streaming),
                         [](const auto& info) {
                             return info.param == Mode::Silent   ? "Silent"
                                    : info.param == Mode::Device ? "Device"
                                                                 : "Streaming";
                         });

TEST(Audio, NoUsableDeviceFallsBackToSilence) {
    const char* old = SDL_getenv("SDL_AUDIODRIVER");
    // Copied into a string because the pointer from SDL_getenv may not stay valid once the
    // variable is changed.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Puts the driver back however the test is left, even by a failed assert. It refers to saved,
    // which is declared earlier and so outlives it.
    struct Restore {
        const std::optional<std::string>& saved;
        ~Restore() { SDL_setenv("SDL_AUDIODRIVER", saved ? saved->c_str() : "", 1); }
    } restore{saved};
    log::Capture cap;
    Audio::Config config;
    config.resourceRoot = std::string(ZOLBAR_SOURCE_DIR) + "/tests/fixtures/audio";
    Audio audio(config);
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_TRUE(cap.contains("playing in silence"));
    // Falling back to silence must keep the playing state working: the player still reports its
    // clip as playing.
    AudioPlayer player(audio);
    player.setClip(audio.clip("Tone"));
    player.play();
    EXPECT_TRUE(player.isPlaying());
}

}  // namespace
}  // namespace zb
