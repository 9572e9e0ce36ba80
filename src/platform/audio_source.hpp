// The audio component (a clip by resource path, played or looped, plus one-shots) and the
// engine-wide listener volume, both on the audio service the program installs in the engine.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/audio.hpp"
#include "platform/engine.hpp"
#include "platform/object.hpp"

namespace zb {

// Puts an audio service into the engine and advances it at the start of every frame by real
// frame time (sounds do not follow the time scale). Clips are read as "<resource path>.ogg"
// under the assets' Resources folder unless the config brings its own reader.
std::shared_ptr<Audio> installAudio(Engine& engine, Audio::Config config = {});

// The current engine's audio service; null when the program installed none (then sound calls
// do nothing and report nothing playing).
Audio* audioService();

// A clip by resource path ("Sound/Book"), cached; null (logged once) when it is missing.
AudioClipPtr LoadAudioClip(std::string_view resourcePath);

// The master volume of everything heard: 0 silences every source and one-shot at once.
struct AudioListener {
    static float volume();
    static void setVolume(float volume);
};

class AudioSource : public Component {
  public:
    // Editor fields.
    std::string clip;  // resource path of the clip Play() sounds
    float volume = 1;  // read again by every call and every frame, so code may just set it
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` each time the source becomes enabled

    void Play();
    void Stop();
    bool isPlaying() const;
    float time() const;  // seconds into the clip
    void playOnce(const AudioClipPtr& clip, float volumeScale = 1);
    void playOnce(std::string_view clipPath, float volumeScale = 1);

    void onEnabled() override;
    void onDisabled() override;
    void onFrame() override;

  private:
    AudioPlayer* player();  // made on first use, once a service exists

    std::unique_ptr<AudioPlayer> player_;
    const Audio* service_ = nullptr;  // the service the player was made for
    std::string loadedPath_;
};

}  // namespace zb
