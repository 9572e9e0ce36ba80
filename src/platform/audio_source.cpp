/*
 * Ties the audio component and the listener volume to the service held by the current engine.
 * Calls that start a sound go through player(), which finds the service, makes or replaces the
 * AudioPlayer and copies the component's public fields into it first. Stop() and the queries use
 * only a player that already exists. Between calls onFrame() passes on volume changes alone, so a
 * new clip or loop value waits for the next call through player().
 */
#include "platform/audio_source.hpp"

#include "platform/registry.hpp"
#include "platform/resources.hpp"

namespace zb {

std::shared_ptr<Audio> installAudio(Engine& engine, Audio::Config config) {
    // The Resources lookup is filled in only when the config names neither a reader nor a root, so
    // either choice by the caller stands.
    if (!config.reader && config.resourceRoot.empty()) {
        config.reader = [](std::string_view resourcePath) -> std::optional<std::string> {
            auto file = resources::findResource(std::string(resourcePath), ".ogg");
            if (!file) return std::nullopt;
            return resources::readText(*file);
        };
    }
    auto audio = std::make_shared<Audio>(std::move(config));
    engine.setService<Audio>(audio);
    // The hook holds a shared pointer, so the service lives at least as long as the hook; the
    // engine is held by reference and must outlive it.
    engine.addHook(FramePhase::BeginFrame,
                   [&engine, audio] { audio->update(engine.time.realDelta); });
    return audio;
}

Audio* audioService() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->service<Audio>() : nullptr;
}

AudioClipPtr LoadAudioClip(std::string_view resourcePath) {
    Audio* audio = audioService();
    return audio ? audio->clip(resourcePath) : nullptr;
}

float AudioListener::volume() {
    Audio* audio = audioService();
    return audio ? audio->masterVolume() : 1.0f;
}

void AudioListener::setVolume(float volume) {
    if (Audio* audio = audioService()) audio->setMasterVolume(volume);
}

AudioPlayer* AudioSource::player() {
    Audio* audio = audioService();
    if (!audio) return nullptr;
    // A player belongs to one service, so another service needs a new player. Clearing loadedPath_
    // makes the clip get set again, since the new player starts without one.
    if (!player_ || service_ != audio) {
        player_ = std::make_unique<AudioPlayer>(*audio);
        service_ = audio;
        loadedPath_.clear();
    }
    if (player_->volume() != volume) player_->setVolume(volume);
    player_->setLoop(loop);
    // The second test asks again for a clip that came back null earlier; otherwise an unchanged
    // path leaves the player's clip alone.
    if (clip != loadedPath_ || (!player_->clip() && !clip.empty())) {
        player_->setClip(clip.empty() ? nullptr : audio->clip(clip));
        loadedPath_ = clip;
    }
    return player_.get();
}

void AudioSource::Play() {
    if (AudioPlayer* p = player()) p->play();
}

void AudioSource::Stop() {
    if (player_) player_->stop();
}

bool AudioSource::isPlaying() const {
    return player_ && player_->isPlaying();
}

float AudioSource::time() const {
    return player_ ? player_->time() : 0.0f;
}

void AudioSource::playOnce(const AudioClipPtr& oneShot, float volumeScale) {
    // player() also brings the component's own clip and volume up to date, so this works on a
    // source that was never played.
    if (AudioPlayer* p = player()) p->playOneShot(oneShot, volumeScale);
}

void AudioSource::playOnce(std::string_view clipPath, float volumeScale) {
    playOnce(LoadAudioClip(clipPath), volumeScale);
}

void AudioSource::onEnabled() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::onDisabled() {
    Stop();
}

void AudioSource::onFrame() {
    // Code sets `volume` directly; what already sounds follows it.
    if (player_ && player_->volume() != volume) player_->setVolume(volume);
}

}  // namespace zb

namespace {
// The value is never read: initialising it is what registers the component, before any lookup by
// name can succeed.
[[maybe_unused]] const bool registered =
    zb::registerComponent<zb::AudioSource>("AudioSource", [](zb::FieldTable<zb::AudioSource>& f) {
        f.field("clip", &zb::AudioSource::clip)
            .field("volume", &zb::AudioSource::volume)
            .field("loop", &zb::AudioSource::loop)
            .field("playOnAwake", &zb::AudioSource::playOnAwake)
            .message("Play", &zb::AudioSource::Play)
            .message("Stop", &zb::AudioSource::Stop);
    });
}  // namespace
