/*
 * Decodes Ogg Vorbis from a byte string in memory, on demand. open() hands vorbisfile a set of
 * file-like callbacks and sets up an SDL converter when the file's format differs from the
 * device's. read() then drains decoded samples and calls decodeSome() whenever it runs dry, until
 * the request is filled or the stream has ended. Samples wait either in the converter or in
 * pending_, never in both.
 */
#include "platform/audio_stream.hpp"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zb {

// Plays the part of an open file for vorbisfile: the bytes and a read position. The bytes are
// borrowed from OggStream::bytes_, which is declared before decoder_ and so outlives it.
struct OggStream::Decoder {
    OggVorbis_File file{};
    const std::string* bytes = nullptr;
    size_t at = 0;
    bool opened = false;

    ~Decoder() {
        // ov_clear may only follow a successful open; after a failed one vorbisfile has already
        // cleaned up.
        if (opened) ov_clear(&file);
    }

    static size_t read(void* out, size_t size, size_t count, void* self) {
        auto* d = static_cast<Decoder*>(self);
        if (size == 0) return 0;
        // Like fread, this counts whole items: with 10 bytes left, size 4 and count 5 it copies 2
        // items, 8 bytes. The zero check above keeps the division valid.
        const size_t n = std::min(count, (d->bytes->size() - d->at) / size);
        std::memcpy(out, d->bytes->data() + d->at, n * size);
        d->at += n * size;
        return n;
    }
    static int seek(void* self, ogg_int64_t offset, int whence) {
        auto* d = static_cast<Decoder*>(self);
        const auto size = static_cast<ogg_int64_t>(d->bytes->size());
        const ogg_int64_t base = whence == SEEK_SET   ? 0
                                 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(d->at)
                                                      : size;
        const ogg_int64_t to = base + offset;
        // The position just past the last byte is allowed, since vorbisfile seeks to the end to
        // learn the length. A refused seek leaves the position as it was.
        if (to < 0 || to > size) return -1;
        d->at = static_cast<size_t>(to);
        return 0;
    }
    static long tell(void* self) { return static_cast<long>(static_cast<Decoder*>(self)->at); }
};

std::unique_ptr<OggStream> OggStream::open(std::shared_ptr<const std::string> bytes, Format out,
                                           bool loop) {
    if (!bytes || out.channels <= 0 || out.rate <= 0) return nullptr;
    std::unique_ptr<OggStream> s(new OggStream);
    s->bytes_ = std::move(bytes);
    s->decoder_ = std::make_unique<Decoder>();
    Decoder& d = *s->decoder_;
    d.bytes = s->bytes_.get();
    // There is no close callback because the bytes belong to the stream.
    const ov_callbacks callbacks{&Decoder::read, &Decoder::seek, nullptr, &Decoder::tell};
    if (ov_open_callbacks(&d, &d.file, nullptr, 0, callbacks) != 0) return nullptr;
    d.opened = true;
    const vorbis_info* info = ov_info(&d.file, -1);
    if (!info || info->channels <= 0 || info->rate <= 0) return nullptr;
    s->channels_ = info->channels;
    s->loop_ = loop;
    // For 16-bit stereo this is 16 / 8 * 2 = 4 bytes per frame.
    s->frameBytes_ = SDL_AUDIO_BITSIZE(out.format) / 8 * out.channels;
    if (info->channels != out.channels || info->rate != out.rate || out.format != AUDIO_S16SYS) {
        s->convert_ = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info->channels),
                                         static_cast<int>(info->rate), out.format,
                                         static_cast<Uint8>(out.channels), out.rate);
        if (!s->convert_) return nullptr;
    }
    return s;
}

OggStream::~OggStream() {
    if (convert_) SDL_FreeAudioStream(convert_);
}

// Takes one step: adds samples, rewinds a loop, skips a gap or marks the end. A step may yield
// nothing, so read() keeps calling.
void OggStream::decodeSome() {
    int section = 0;
    const long n = ov_read(&decoder_->file, pending_.data(), static_cast<int>(pending_.size()),
                           SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
    const vorbis_info* info = n > 0 ? ov_info(&decoder_->file, section) : nullptr;
    // A chained file can change its channel count midway. The output was set up for the first
    // count, so such a section ends the stream, even a looping one.
    if (n > 0 && info && info->channels == channels_) {
        sinceStart_ += n;
        if (convert_) {
            SDL_AudioStreamPut(convert_, pending_.data(), static_cast<int>(n));
        } else {
            // Overwriting from the start loses nothing, as read() gets here only after pending_ is
            // used up.
            pendingAt_ = 0;
            pendingEnd_ = static_cast<int>(n);
        }
        return;
    }
    if (n == OV_HOLE) return;  // a gap in the data: decoding goes on after it
    // The end: a loop joins its first sample straight on (a stream of no samples cannot loop).
    if (n == 0 && loop_ && sinceStart_ > 0 && ov_pcm_seek(&decoder_->file, 0) == 0) {
        // Counting afresh means a pass that yields no samples ends the stream instead of rewinding
        // for ever.
        sinceStart_ = 0;
        return;
    }
    ended_ = true;
    // The converter holds back some samples while it waits for more input; the flush releases them
    // for read() to collect.
    if (convert_) SDL_AudioStreamFlush(convert_);
}

int OggStream::read(Uint8* out, int len) {
    len -= len % std::max(frameBytes_, 1);
    int done = 0;
    while (done < len) {
        if (convert_) {
            const int got = SDL_AudioStreamGet(convert_, out + done, len - done);
            if (got > 0) {
                done += got;
                continue;
            }
        } else if (pendingAt_ < pendingEnd_) {
            const int n = std::min(pendingEnd_ - pendingAt_, len - done);
            std::memcpy(out + done, pending_.data() + pendingAt_, static_cast<size_t>(n));
            pendingAt_ += n;
            done += n;
            continue;
        }
        // Checked only after the buffers came up empty, so samples decoded before the end are
        // still delivered.
        if (ended_) break;
        decodeSome();
    }
    return done;
}

}  // namespace zb
