/*
 * Plays Ogg Vorbis clips through SDL_mixer and keeps its own list of what is sounding. That list,
 * moved on by the time passed to update, decides which channels are free, what is playing and how
 * far it has got, so the answers are the same on a machine without sound. Short clips are decoded
 * whole and played on mixer channels, while long ones are decoded as they play and mixed in by the
 * music hook on the device's thread. The service owns the shared state and each player holds only
 * a weak link to it, so a player left over after the service does nothing.
 */
#include "platform/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/audio_stream.hpp"
#include "platform/log.hpp"
#include "platform/resources.hpp"

namespace zb {

// Sole owner of a decoded sound. Copying is ruled out because two owners would free the same chunk
// twice.
struct AudioClip::Chunk {
    Mix_Chunk* chunk = nullptr;
    explicit Chunk(Mix_Chunk* c) : chunk(c) {}
    ~Chunk() { Mix_FreeChunk(chunk); }
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;
};

namespace {

// SDL_mixer keeps one device per process; a second live service plays in silence.
std::atomic<bool> gDeviceTaken{false};

#if defined(__linux__) && !defined(__ANDROID__)
extern "C" void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// The ALSA library prints its configuration errors straight to the terminal: eight lines on a
// machine without a sound card, where our own warning already says the game plays in silence.
// SDL loads the same library later and shares its error handler.
void quietAlsa() {
#if defined(__linux__) && !defined(__ANDROID__)
    // As the initialiser of a static this runs once per process, however many services are made.
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(&ignoreAlsaError);
        return true;  // the library stays loaded: SDL's handle is this one
    }();
    (void)done;
#endif
}

// Reads little-endian bytes from the last to the first, so the highest ends up on top: 22 56 00 00
// (hex) gives 0x5622 = 22050.
std::uint64_t readLe(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Length of an Ogg Vorbis stream in seconds: the last page's granule position (samples per
// channel) over the sample rate of the identification header. Nullopt when it is not Ogg Vorbis.
std::optional<float> oggVorbisLength(const std::string& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    // The minimum size also keeps the subtractions below, n - 16 and n - 14, from wrapping round.
    if (n < 58 || std::memcmp(data, "OggS", 4) != 0) return std::nullopt;
    static constexpr unsigned char kIdent[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
    // i stays below n - 16, so the four rate bytes at i + 12 lie inside the data.
    const size_t scan = std::min<size_t>(n - 16, 512);
    std::uint64_t rate = 0;
    for (size_t i = 0; i < scan; ++i) {
        if (std::memcmp(data + i, kIdent, sizeof kIdent) == 0) {
            // The rate follows the 7 bytes of type and name, 4 of version and 1 of channel count.
            rate = readLe(data + i + 12, 4);
            break;
        }
    }
    // No header found and a rate of zero end alike, which also keeps the division below from
    // dividing by zero.
    if (rate == 0) return std::nullopt;
    // Searching from the back makes the first hit the last page. The start leaves room for the 8
    // position bytes at i + 6. A position of 110250 at 22050 Hz makes 5 seconds.
    for (size_t i = n - 14; i-- > 0;) {
        if (std::memcmp(data + i, "OggS", 4) == 0) {
            const std::uint64_t granule = readLe(data + i + 6, 8);
            if (granule == ~std::uint64_t{0}) continue;  // a page where no packet ends
            return static_cast<float>(static_cast<double>(granule) / static_cast<double>(rate));
        }
    }
    return std::nullopt;
}

// The streamed voices, mixed by the device's thread under the music hook: SDL_mixer adds its
// channels (the effects and short clips) on top, at the same volume steps.
struct StreamMixer {
    // The game's thread sets the volume while the device's thread reads it without the game taking
    // the lock, hence the atomic.
    struct Voice {
        std::unique_ptr<OggStream> stream;
        std::atomic<int> volume{MIX_MAX_VOLUME};
    };
    // Leaves the mix when its owner lets go of it (the voice stopped or ran out).
    struct Release {
        StreamMixer* mixer = nullptr;
        void operator()(Voice* v) const {
            // Leaving the list comes before the delete. remove waits for the lock, so a mix under
            // way is over before the voice is freed.
            if (mixer) mixer->remove(v);
            delete v;
        }
    };
    using Handle = std::unique_ptr<Voice, Release>;

    OggStream::Format format;
    std::atomic<bool> paused{false};
    std::mutex lock;  // guards `voices`, held while the device thread mixes them
    std::vector<Voice*> voices;
    std::vector<Uint8> scratch;  // device thread only

    Handle add(std::unique_ptr<OggStream> stream) {
        Handle h(new Voice, Release{this});
        // The stream is in place before the voice joins the list, so the device's thread never
        // meets a voice without one.
        h->stream = std::move(stream);
        std::lock_guard<std::mutex> g(lock);
        voices.push_back(h.get());
        return h;
    }
    void remove(Voice* v) {
        std::lock_guard<std::mutex> g(lock);
        std::erase(voices, v);
    }

    static void SDLCALL mix(void* self, Uint8* stream, int len) {
        auto& m = *static_cast<StreamMixer*>(self);
        // While paused no stream is read, so each goes on later from where it stood.
        if (m.paused) return;
        std::lock_guard<std::mutex> g(m.lock);
        // The buffer only grows, so after the first few calls the device's thread no longer
        // allocates here.
        if (m.scratch.size() < size_t(len)) m.scratch.resize(size_t(len));
        for (Voice* v : m.voices) {
            // Silent voices decode too: they keep their place, as the mixer's channels do.
            const int got = v->stream->read(m.scratch.data(), len);
            // A stream near its end may give fewer bytes than asked for, and only those are mixed.
            if (got > 0 && v->volume > 0)
                SDL_MixAudioFormat(stream, m.scratch.data(), m.format.format, Uint32(got),
                                   v->volume);
        }
    }
};

// One sound in the books, with or without a device. Its place in a pool is `channel`, which a
// streamed voice takes up too although its sound comes through the hook.
struct Voice {
    // Rises with every start, so the lowest number is the oldest voice.
    std::uint64_t serial = 0;
    // The player's id. Ids begin at 1, so 0 marks a sound started by the service itself.
    std::uint32_t source = 0;
    bool oneShot = false;
    AudioClipPtr clip;
    float scale = 1;  // times the player's volume (free one-shots: times 1)
    float volume = 1;
    bool loop = false;
    double elapsed = 0;
    int channel = -1;
    StreamMixer::Handle stream;  // a streamed clip sounding on the device
};

}  // namespace

struct Audio::State {
    bool device = false;
    bool paused = false;
    float master = 1;
    int playerChannels = 0;
    int oneShotChannels = 0;
    float streamLongerThan = 5;
    Reader reader;
    std::unique_ptr<StreamMixer> mixer;  // outlives the voices, which leave it
    std::map<std::string, AudioClipPtr, std::less<>> cache;
    std::vector<Voice> voices;
    std::uint64_t nextSerial = 1;
    std::uint32_t nextSource = 1;

    ~State() {
        // The order matters: the hook goes first so that no mix runs while voices are dropped, the
        // cache lets go of its decoded sounds while the mixer is still open, and the device is
        // given free for another service only once all is closed.
        if (device) Mix_HookMusic(nullptr, nullptr);  // waits for a mix under way
        voices.clear();
        if (!device) return;
        Mix_HaltChannel(-1);
        cache.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gDeviceTaken = false;
    }

    void applyVolume(const Voice& v) const {
        if (!device || v.channel < 0) return;
        // The product is limited here and not in the voice, so a volume of 2 at master 0.5 plays
        // at full. Master 0.5 with volume 0.8 gives 0.4 of 128, which is 51 steps.
        const float gain = std::clamp(master * v.volume, 0.0f, 1.0f);
        const int steps = static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
        if (v.stream)
            v.stream->volume = steps;
        else
            Mix_Volume(v.channel, steps);
    }

    // A free channel of the pool, else the oldest voice's (a non-looping one first): a new
    // sound matters more than the tail of an old one.
    int takeChannel(bool oneShot) {
        // The two pools lie side by side: with 8 player and 16 one-shot channels, players use 0 to
        // 7 and one-shots 8 to 23. A burst of effects thus cannot push out a player's main sound.
        const int first = oneShot ? playerChannels : 0;
        const int count = oneShot ? oneShotChannels : playerChannels;
        // An empty pool gives no channel, and start then drops the sound.
        if (count <= 0) return -1;
        for (int ch = first; ch < first + count; ++ch) {
            const bool used = std::any_of(voices.begin(), voices.end(),
                                          [ch](const Voice& v) { return v.channel == ch; });
            if (!used) return ch;
        }
        auto victim = voices.end();
        for (auto it = voices.begin(); it != voices.end(); ++it) {
            if (it->channel < first || it->channel >= first + count) continue;
            // Among a loop started 3rd and single sounds started 5th and 7th, the 5th goes. Age
            // decides only between voices that both loop or both do not.
            if (victim == voices.end() || (victim->loop && !it->loop) ||
                (victim->loop == it->loop && it->serial < victim->serial))
                victim = it;
        }
        // There is a victim by now, since the loop above found every channel of a pool that is not
        // empty in use.
        const int ch = victim->channel;
        if (device) Mix_HaltChannel(ch);
        voices.erase(victim);
        return ch;
    }

    void start(Voice v) {
        // A clip that failed to load is null, so playing it is simply silent.
        if (!v.clip) return;
        v.serial = nextSerial++;
        v.channel = takeChannel(v.oneShot);
        if (v.channel < 0) return;
        if (device && v.clip->encoded_) {
            // Every play opens a decoder of its own over the shared encoded bytes, so one clip can
            // sound several times at different places.
            if (auto stream = OggStream::open(v.clip->encoded_, mixer->format, v.loop)) {
                v.stream = mixer->add(std::move(stream));
                applyVolume(v);
            } else {
                log::warning("Audio: cannot play {}", v.clip->path());
            }
        } else if (device && v.clip->chunk_) {
            // The level is set before playing, since the channel still has that of its last sound.
            applyVolume(v);
            if (Mix_PlayChannel(v.channel, v.clip->chunk_->chunk, v.loop ? -1 : 0) < 0)
                log::warning("Audio: cannot play {}: {}", v.clip->path(), Mix_GetError());
        }
        // The voice is entered even if the device refused it, so that its time runs and it ends as
        // it would in silence.
        voices.push_back(std::move(v));
    }

    // Stops voices of one player; `mainOnly` keeps its one-shots.
    void stopSource(std::uint32_t source, bool mainOnly) {
        std::erase_if(voices, [&](const Voice& v) {
            if (v.source != source || (mainOnly && v.oneShot)) return false;
            // This silences a decoded sound. A streamed one falls silent when the erased voice
            // lets go of its handle.
            if (device) Mix_HaltChannel(v.channel);
            return true;
        });
    }

    // A player has at most one such voice because play stops the old one first. The pointer holds
    // only until the list changes.
    const Voice* mainVoice(std::uint32_t source) const {
        for (const Voice& v : voices)
            if (v.source == source && !v.oneShot) return &v;
        return nullptr;
    }
};

Audio::Reader Audio::fileReader(std::string root) {
    return [root = std::move(root)](std::string_view resourcePath) -> std::optional<std::string> {
        // Two dots anywhere in the path, even inside a name, make it count as not found.
        if (resourcePath.find("..") != std::string_view::npos) return std::nullopt;
        std::string file =
            root.empty() ? std::string(resourcePath) : root + "/" + std::string(resourcePath);
        const auto slash = file.find_last_of('/');
        // The search for a dot starts at the last slash, so a dot in a folder name is not taken
        // for an extension: "set.1/hit" becomes "set.1/hit.ogg", while "set/hit.wav" stays as it
        // is.
        if (file.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos)
            file += ".ogg";
        return resources::readFile(file).bytes;
    };
}

// Each early return below leaves `device` false, and the service then keeps its books without
// making a sound. A failure after the device was claimed also gives the claim back and closes what
// was opened before it.
Audio::Audio(Config config) : state_(std::make_shared<State>()) {
    State& s = *state_;
    s.playerChannels = std::max(0, config.playerChannels);
    s.oneShotChannels = std::max(0, config.oneShotChannels);
    s.streamLongerThan = config.streamLongerThan;
    s.reader = config.reader ? std::move(config.reader) : fileReader(config.resourceRoot);
    if (!config.openDevice) return;
    // Claiming and testing are one step, so two services starting together cannot both win.
    if (gDeviceTaken.exchange(true)) {
        log::warning(
            "Audio: the sound device is in use by another audio service; playing in silence");
        return;
    }
    // Has to come before SDL starts its audio, which is when the library begins to print.
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warning("Audio: no sound device ({}); playing in silence", SDL_GetError());
        gDeviceTaken = false;
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    // Every clip is made at 22050 Hz: mixing at that rate spares a resampling of each at load.
    if (Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::warning("Audio: cannot open the sound device ({}); playing in silence",
                     Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gDeviceTaken = false;
        return;
    }
    // As many mixer channels as both pools together, so that a number from takeChannel is also a
    // channel of the mixer.
    Mix_AllocateChannels(s.playerChannels + s.oneShotChannels);
    s.mixer = std::make_unique<StreamMixer>();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Streams are decoded to the format the mixer reports, which need not be the one asked for.
    if (Mix_QuerySpec(&rate, &format, &channels) != 0)
        s.mixer->format = {rate, channels, format};
    // The device's thread may call the hook at once, so the format has to be set by now.
    Mix_HookMusic(&StreamMixer::mix, s.mixer.get());
    s.device = true;
}

Audio::~Audio() = default;

bool Audio::hasDevice() const {
    return state_->device;
}

// Missing and broken clips are cached as null, so they are reported once and not read again. The
// length comes from the file's own pages, so it is known without a device; such a clip then holds
// no sound data.
AudioClipPtr Audio::clip(std::string_view resourcePath) {
    State& s = *state_;
    if (auto it = s.cache.find(resourcePath); it != s.cache.end()) return it->second;
    AudioClipPtr result;
    auto bytes = s.reader(resourcePath);
    if (!bytes) {
        log::warning("Audio clip not found: {}", resourcePath);
    } else if (auto length = oggVorbisLength(*bytes); !length) {
        log::warning("Audio clip is not Ogg Vorbis: {}", resourcePath);
    } else {
        auto clip = std::make_shared<AudioClip>();
        clip->path_ = std::string(resourcePath);
        clip->length_ = *length;
        bool ok = true;
        // Only clips longer than the limit are streamed: with a limit of 5, one of exactly 5
        // seconds is decoded whole.
        if (s.device && *length > s.streamLongerThan) {
            // Opened once here so a file that cannot be decoded is refused now, not when played.
            auto encoded = std::make_shared<const std::string>(std::move(*bytes));
            if (OggStream::open(encoded, s.mixer->format, false)) {
                clip->encoded_ = std::move(encoded);
            } else {
                log::warning("Audio clip cannot be decoded: {}", resourcePath);
                ok = false;
            }
        } else if (s.device) {
            // SDL reads straight from `bytes` without copying, which works because the whole sound
            // is decoded before `bytes` goes. The 1 makes the loader close the reader, also on
            // failure.
            SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
            Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
            if (chunk) {
                clip->chunk_ = std::make_shared<AudioClip::Chunk>(chunk);
            } else {
                log::warning("Audio clip cannot be decoded: {} ({})", resourcePath, Mix_GetError());
                ok = false;
            }
        }
        if (ok) result = std::move(clip);
    }
    s.cache.emplace(std::string(resourcePath), result);
    return result;
}

void Audio::setMasterVolume(float volume) {
    State& s = *state_;
    s.master = std::clamp(volume, 0.0f, 1.0f);
    // Voices keep their own volume and only the device's level is worked out anew, so raising the
    // master again brings back the old balance.
    for (const Voice& v : s.voices) s.applyVolume(v);
}

float Audio::masterVolume() const {
    return state_->master;
}

// The source stays 0, so no player's stop or volume reaches this sound; only the master volume
// does.
void Audio::playOneShot(const AudioClipPtr& clip, float volume) {
    Voice v;
    v.oneShot = true;
    v.clip = clip;
    v.scale = volume;
    v.volume = volume;
    state_->start(std::move(v));
}

void Audio::update(float dt) {
    State& s = *state_;
    // While paused the voices do not age, so none runs out and their times stand still.
    if (s.paused || dt <= 0) return;
    // A voice that ran out frees its channel; the device finishes its last samples by itself.
    std::erase_if(s.voices, [dt](Voice& v) {
        v.elapsed += dt;
        // A loop never runs out here; its elapsed time keeps growing, and time() folds it back.
        return !v.loop && v.elapsed >= v.clip->length();
    });
}

void Audio::setPaused(bool paused) {
    State& s = *state_;
    if (s.paused == paused) return;
    s.paused = paused;
    if (!s.device) return;
    // Both switches are needed: Mix_Pause holds the mixer's channels, but streams come through the
    // music hook, which it does not stop.
    s.mixer->paused = paused;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

std::vector<AudioVoiceInfo> Audio::voices() const {
    std::vector<AudioVoiceInfo> out;
    for (const Voice& v : state_->voices)
        out.push_back(
            {v.clip->path(), v.volume, state_->master * v.volume, v.loop, v.oneShot, v.source});
    return out;
}

// Goes by the volumes alone. A paused service or one without a device still counts as audible
// while a voice has volume.
bool Audio::anythingAudible() const {
    const State& s = *state_;
    return std::any_of(s.voices.begin(), s.voices.end(),
                       [&](const Voice& v) { return s.master * v.volume > 0; });
}

// Ids are handed out in rising order and not used again, so a new player cannot take over voices
// left by an old one.
AudioPlayer::AudioPlayer(Audio& audio) : state_(audio.state_), id_(audio.state_->nextSource++) {}

AudioPlayer::~AudioPlayer() {
    if (auto s = state_.lock()) s->stopSource(id_, false);
}

void AudioPlayer::setClip(AudioClipPtr clip) {
    // A voice already playing holds its own clip and goes on with it; the new one is heard from
    // the next play. setLoop works the same way.
    clip_ = std::move(clip);
}

void AudioPlayer::setVolume(float volume) {
    volume_ = std::max(0.0f, volume);
    auto s = state_.lock();
    if (!s) return;
    for (Voice& v : s->voices) {
        if (v.source != id_) continue;
        // Unlike clip and loop, the volume reaches running voices at once. Each one-shot keeps its
        // own factor: player volume 0.5 with scale 0.8 gives 0.4.
        v.volume = volume_ * v.scale;
        s->applyVolume(v);
    }
}

void AudioPlayer::setLoop(bool loop) {
    loop_ = loop;
}

void AudioPlayer::play() {
    auto s = state_.lock();
    if (!s) return;
    // Only the main sound is replaced; one-shots of this player ring on. This happens before the
    // clip is looked at, so play with a null clip ends the old sound and starts none.
    s->stopSource(id_, true);
    Voice v;
    v.source = id_;
    v.clip = clip_;
    v.volume = volume_;
    v.loop = loop_;
    s->start(std::move(v));
}

void AudioPlayer::stop() {
    // In contrast to play, this cuts off the player's one-shots too.
    if (auto s = state_.lock()) s->stopSource(id_, false);
}

bool AudioPlayer::isPlaying() const {
    auto s = state_.lock();
    return s && s->mainVoice(id_) != nullptr;
}

float AudioPlayer::time() const {
    auto s = state_.lock();
    const Voice* v = s ? s->mainVoice(id_) : nullptr;
    if (!v) return 0;
    const double length = v->clip->length();
    // A loop of 3 seconds that has run for 7 reports 1. The test for a length above 0 keeps fmod
    // from dividing by zero.
    return static_cast<float>(v->loop && length > 0 ? std::fmod(v->elapsed, length) : v->elapsed);
}

void AudioPlayer::playOneShot(const AudioClipPtr& clip, float volumeScale) {
    auto s = state_.lock();
    if (!s) return;
    Voice v;
    v.source = id_;
    v.oneShot = true;
    v.clip = clip;
    // The scale is kept apart from the product so that setVolume can work out the volume again
    // later.
    v.scale = volumeScale;
    v.volume = volume_ * volumeScale;
    s->start(std::move(v));
}

int AudioPlayer::oneShotsPlaying() const {
    auto s = state_.lock();
    if (!s) return 0;
    return static_cast<int>(
        std::count_if(s->voices.begin(), s->voices.end(),
                      [this](const Voice& v) { return v.source == id_ && v.oneShot; }));
}

}  // namespace zb
