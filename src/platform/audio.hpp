// The audio service: clips by resource path, one-shot effects, looping players and a master volume.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

// A sound, shared by everything that plays it: a short one decoded whole, a long one (music)
// kept compressed and decoded as it plays. Its length comes from the file itself, so a run
// without an audio device knows it exactly as well as one with a device.
class AudioClip {
  public:
    const std::string& path() const { return path_; }
    float length() const { return length_; }  // seconds
    bool streamed() const { return encoded_ != nullptr; }

    struct Chunk;  // the mixer's sample buffer; absent when no device is open

  private:
    friend class Audio;
    std::string path_;
    float length_ = 0;
    std::shared_ptr<Chunk> chunk_;
    std::shared_ptr<const std::string> encoded_;  // the file, for a streamed clip with a device
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// What one sounding voice looks like to a query. `audible` is the level actually heard:
// volume times the master volume, so it reads 0 while the sound switch is off.
struct AudioVoiceInfo {
    std::string clip;
    float volume = 0;
    float audible = 0;
    bool loop = false;
    bool oneShot = false;
    std::uint32_t source = 0;  // the player that started it; 0 for a free one-shot
};

class AudioPlayer;

// One per program. Plays through SDL_mixer when a device opens and in silence otherwise; the
// playing state (what sounds, how loud, for how long) is kept here on the engine's clock, so a
// headless run answers every query the way a run with speakers does.
class Audio {
  public:
    // Reads a file's bytes by resource path ("Sound/Book"); nullopt when it does not exist.
    using Reader = std::function<std::optional<std::string>(std::string_view resourcePath)>;

    struct Config {
        bool openDevice = true;   // false: never touch the sound card (headless runs may choose it)
        int playerChannels = 16;  // mixer channels kept for players, so effects never cut music
        int oneShotChannels = 32;
        // Longer clips are decoded as they play rather than whole when loaded: a start-up
        // spared the work and memory of whole music tracks.
        float streamLongerThan = 5;
        Reader reader;  // default: fileReader(resourceRoot)
        std::string resourceRoot;
    };

    // Reads "<root>/<path>.ogg" through SDL_RWops (a path with an extension is taken as it is).
    static Reader fileReader(std::string root);

    explicit Audio(Config config);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool hasDevice() const;

    // Cached by path. A missing or unreadable clip is logged once and yields null.
    AudioClipPtr clip(std::string_view resourcePath);

    // 0 silences everything (sounds keep their places and come back when it rises); clamped to [0,
    // 1].
    void setMasterVolume(float volume);
    float masterVolume() const;

    // A free one-shot, overlapping whatever sounds. A null clip plays nothing.
    void playOneShot(const AudioClipPtr& clip, float volume = 1);

    // Advances the playing state by real (unscaled) frame time; ends voices that ran out.
    void update(float dt);

    // While the application is in the background: silence the device and stop the clocks.
    void setPaused(bool paused);

    std::vector<AudioVoiceInfo> voices() const;
    bool anythingAudible() const;

    struct State;

  private:
    friend class AudioPlayer;
    std::shared_ptr<State> state_;
};

// An audio source: a clip played (and looped) on a channel of its own, plus overlapping one-shots
// at a volume scale. It outlives nothing: destroying it stops what it started, and if the service
// is gone first every call is a quiet no-op.
class AudioPlayer {
  public:
    explicit AudioPlayer(Audio& audio);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void setClip(AudioClipPtr clip);
    const AudioClipPtr& clip() const { return clip_; }
    void setVolume(float volume);  // takes effect at once on what this player is sounding
    float volume() const { return volume_; }
    void setLoop(bool loop);
    bool loop() const { return loop_; }

    void play();             // (re)starts the clip from its beginning
    void stop();             // stops the clip and this player's one-shots
    bool isPlaying() const;  // the clip started by play(); one-shots do not count
    float time() const;      // seconds into the clip, 0 when not playing

    void playOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    int oneShotsPlaying() const;

    std::uint32_t id() const { return id_; }

  private:
    std::weak_ptr<Audio::State> state_;
    std::uint32_t id_ = 0;
    AudioClipPtr clip_;
    float volume_ = 1;
    bool loop_ = false;
};

}  // namespace zb
