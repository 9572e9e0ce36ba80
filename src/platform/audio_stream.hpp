// Ogg Vorbis decoded a little at a time, as the sound device asks for samples: a long clip (a
// music track) is kept compressed and never held decoded whole.
#pragma once

#include <SDL.h>

#include <array>
#include <memory>
#include <string>

namespace zb {

class OggStream {
  public:
    // What the device plays: frames per second, channels and SDL's sample format.
    struct Format {
        int rate = 22050;
        int channels = 2;
        SDL_AudioFormat format = AUDIO_S16SYS;
    };

    // Null when the bytes are not a playable Ogg Vorbis stream or cannot be converted to `out`.
    // A looping stream goes on from its first sample right after its last one.
    static std::unique_ptr<OggStream> open(std::shared_ptr<const std::string> bytes, Format out,
                                           bool loop);
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // Writes up to `len` bytes of samples in the device's format (whole frames: `len` is
    // rounded down to one); fewer only once a non-looping stream has run out. Returns the count.
    int read(Uint8* out, int len);
    bool ended() const { return ended_; }
    int frameBytes() const { return frameBytes_; }

    struct Decoder;

  private:
    OggStream() = default;
    void decodeSome();

    std::shared_ptr<const std::string> bytes_;
    std::unique_ptr<Decoder> decoder_;
    SDL_AudioStream* convert_ = nullptr;  // null when the file already has the device's format
    int channels_ = 0;
    int frameBytes_ = 0;
    bool loop_ = false;
    bool ended_ = false;
    long sinceStart_ = 0;  // bytes decoded since the stream last (re)started
    std::array<char, 4096> pending_{};
    int pendingAt_ = 0, pendingEnd_ = 0;
};

}  // namespace zb
