// The AudioSource component and the listener volume on an engine with an audio service.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/audio_source.hpp"
#include "platform/loader.hpp"
#include "platform/log.hpp"

namespace zb {
namespace {

// Runs AudioSource components on an engine and checks what they do through the audio service's
// list of voices. The fixture gives each of its tests a new engine with a service that opens no
// sound device and reads fixture clips, so clip time follows the frames the test runs. Objects
// come from inline JSON through the loader, or are changed in code. The last two tests build their
// own engine: one without the service, where the calls must do nothing, and one with the default
// resource root.
class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Audio::Config config;
        config.openDevice = false;
        config.resourceRoot = ZOLBAR_SOURCE_DIR "/tests/fixtures/audio";
        audio = installAudio(engine, config);
    }
    Object& build(const std::string& desc) {
        Object* o = loader::buildObject(engine, nlohmann::json::parse(desc), "inline");
        EXPECT_NE(o, nullptr);
        return *o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1 / 60.0f);
    }
    Engine engine;
    std::shared_ptr<Audio> audio;
};

TEST_F(AudioSourceTest, FieldsFromDataAndPlayOnAwake) {
    Object& o = build(R"({"name": "Music", "components": [
        {"type": "AudioSource", "clip": "Loop", "loop": true, "volume": 0.5}]})");
    auto& second = o.attach<AudioSource>();  // woken at once: playOnAwake with no clip
    // The clip arrives after the component has woken, so setting it starts nothing; this source
    // stays silent until Play() below.
    second.clip = "Tone";
    auto sources = o.componentsBelow<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_TRUE(sources[0]->isPlaying());
    EXPECT_FALSE(sources[1]->isPlaying());
    ASSERT_EQ(audio->voices().size(), 1u);
    EXPECT_EQ(audio->voices()[0].clip, "Loop");
    EXPECT_TRUE(audio->voices()[0].loop);
    EXPECT_FLOAT_EQ(audio->voices()[0].volume, 0.5f);

    sources[0]->volume = 0.2f;  // code sets the field; the sounding loop follows next frame
    frames(1);
    EXPECT_FLOAT_EQ(audio->voices()[0].volume, 0.2f);

    o.sendNamed("Stop");
    EXPECT_FALSE(sources[0]->isPlaying());
    sources[1]->Play();
    EXPECT_TRUE(sources[1]->isPlaying());
}

TEST_F(AudioSourceTest, ClipsRunOnRealTimeEvenWhenGameTimeStands) {
    Object& o =
        build(R"({"name": "S", "components": [{"type": "AudioSource", "clip": "Tone"}]})");
    auto* s = o.component<AudioSource>();
    // Game time now stands still, so the clip can advance only by the unscaled frame step.
    engine.time.timeScale = 0;
    frames(25);  // 0.42 s of a 0.5 s clip
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 25 / 60.0f, 1e-3f);
    // 35 frames in all make 0.583 s, past the clip's 0.5 s, so the source stops by itself.
    frames(10);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ListenerVolumeZeroSilencesSourcesAndOneShots) {
    Object& o = build(R"({"name": "Sound", "components": [
        {"type": "AudioSource", "clip": "Loop", "loop": true, "volume": 0.5}]})");
    auto* s = o.component<AudioSource>();
    // The listener volume mutes the output but stops no voice: one-shots still get voices, and
    // raising the volume makes them audible midway.
    AudioListener::setVolume(0);
    s->playOnce("Tone", 2);
    s->playOnce(LoadAudioClip("Tone"));
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_TRUE(s->isPlaying());
    ASSERT_EQ(audio->voices().size(), 3u);
    EXPECT_FLOAT_EQ(audio->voices()[1].volume, 1.0f);  // 0.5 times the scale 2
    EXPECT_FALSE(audio->anythingAudible());
    AudioListener::setVolume(1);
    EXPECT_TRUE(audio->anythingAudible());
}

TEST_F(AudioSourceTest, DeactivatedOrDestroyedObjectsFallSilent) {
    Object& a = build(R"({"name": "A", "components": [
        {"type": "AudioSource", "clip": "Loop", "loop": true}]})");
    Object& b = build(R"({"name": "B", "components": [
        {"type": "AudioSource", "clip": "Loop", "loop": true}]})");
    // The one-shot belongs to A's source, so switching A off must end both its loop and this Tone:
    // three voices become one.
    a.component<AudioSource>()->playOnce("Tone");
    a.setLive(false);
    EXPECT_FALSE(a.component<AudioSource>()->isPlaying());
    EXPECT_EQ(audio->voices().size(), 1u);  // B's loop only
    a.setLive(true);                      // plays on enable again
    EXPECT_TRUE(a.component<AudioSource>()->isPlaying());

    engine.destroy(&b);
    // The destruction has taken effect once this frame has run. The voice left is A's loop; its
    // Tone did not return on re-enabling.
    frames(1);
    ASSERT_EQ(audio->voices().size(), 1u);
    engine.destroy(&a);
    frames(1);
    EXPECT_TRUE(audio->voices().empty());
}

TEST(AudioSourceWithoutService, EveryCallIsQuiet) {
    Engine engine;
    auto& s = engine.CreateObject("S").attach<AudioSource>();
    s.clip = "Sound/Book";
    s.Play();
    s.playOnce("Sound/Book", 2);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(LoadAudioClip("Sound/Book"), nullptr);
    // With no service to hold it the new volume is dropped, and reading gives the default 1.
    AudioListener::setVolume(0);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST(AudioInstall, ReadsClipsFromTheResourcesFolder) {
    Engine engine;
    Audio::Config config;
    config.openDevice = false;
    auto audio = installAudio(engine, config);
    // The capture has to exist before the failing load below, or its message would be missed.
    log::Capture cap;
    auto book = LoadAudioClip("Sound/Book");
    ASSERT_NE(book, nullptr);
    EXPECT_GT(book->length(), 0.1f);
    EXPECT_EQ(LoadAudioClip("../Sound/Book"), nullptr);
    EXPECT_TRUE(cap.contains("Audio clip not found: ../Sound/Book"));
}

}  // namespace
}  // namespace zb
