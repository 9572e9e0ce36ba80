// Streamed clips: decoded piece by piece in the device's format, joined at the loop point with
// no gap, and the same samples the mixer gets from decoding the whole file.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/audio_stream.hpp"
#include "platform/resources.hpp"

namespace zb {
namespace {

std::shared_ptr<const std::string> fixture(const char* name) {
    auto bytes = resources::readText(std::string(ZOLBAR_SOURCE_DIR) + "/tests/fixtures/audio/" +
                                     name + ".ogg");
    return bytes ? std::make_shared<const std::string>(std::move(*bytes)) : nullptr;
}

// Reads `total` bytes in pieces of uneven frame counts, as a device's buffers may come.
std::vector<Uint8> readInPieces(OggStream& s, size_t total) {
    static constexpr int kFrames[] = {1, 333, 1024, 4097, 77};
    std::vector<Uint8> out(total);
    size_t at = 0;
    for (int i = 0; at < total; ++i) {
        const int want = static_cast<int>(
            std::min<size_t>(size_t(kFrames[i % 5] * s.frameBytes()), total - at));
        const int got = s.read(out.data() + at, want);
        if (got <= 0) break;
        at += size_t(got);
    }
    out.resize(at);
    return out;
}

std::vector<Uint8> whole(const std::shared_ptr<const std::string>& bytes, OggStream::Format f) {
    auto s = OggStream::open(bytes, f, false);
    return s ? readInPieces(*s, size_t(1) << 24) : std::vector<Uint8>{};
}

// The byte where two sample runs first differ (the shorter one's size when one starts the other).
size_t firstDifference(const std::vector<Uint8>& a, const std::vector<Uint8>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return i;
    return n;
}

struct FormatCase {
    const char* name;
    OggStream::Format format;
};
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class OggStreamFormats : public ::testing::TestWithParam<FormatCase> {};

// The fixture loop is 2 s of mono at 22050 Hz: 44100 frames.
TEST_P(OggStreamFormats, LoopRepeatsTheWholeClipWithNothingBetween) {
    const auto bytes = fixture("Loop");
    ASSERT_TRUE(bytes);
    const OggStream::Format f = GetParam().format;
    const std::vector<Uint8> once = whole(bytes, f);
    ASSERT_EQ(once.size(), size_t(44100) * 2 * size_t(f.channels));

    auto looping = OggStream::open(bytes, f, true);
    ASSERT_TRUE(looping);
    const std::vector<Uint8> played = readInPieces(*looping, once.size() * 5 / 2);
    ASSERT_EQ(played.size(), once.size() * 5 / 2);  // never runs dry
    std::vector<Uint8> expected = once;
    expected.insert(expected.end(), once.begin(), once.end());
    expected.insert(expected.end(), once.begin(), once.begin() + ptrdiff_t(once.size() / 2));
    EXPECT_EQ(firstDifference(played, expected), expected.size());
    EXPECT_FALSE(looping->ended());
}

INSTANTIATE_TEST_SUITE_P(Cases, OggStreamFormats,
                         ::testing::Values(FormatCase{"AsRecorded", {22050, 1, AUDIO_S16SYS}},
                                           FormatCase{"Stereo", {22050, 2, AUDIO_S16SYS}}),
                         [](const auto& info) { return info.param.name; });

TEST(OggStream, ResampledToTheDeviceRateKeepsTheClipsLength) {
    const auto bytes = fixture("Loop");
    ASSERT_TRUE(bytes);
    const std::vector<Uint8> out = whole(bytes, {44100, 2, AUDIO_S16SYS});
    EXPECT_NEAR(double(out.size()) / 4, 88200, 64);  // frames of 2 s at 44.1 kHz
    auto s = OggStream::open(bytes, {44100, 2, AUDIO_S16SYS}, false);
    readInPieces(*s, size_t(1) << 24);
    Uint8 more[64];
    EXPECT_EQ(s->read(more, sizeof more), 0);
    EXPECT_TRUE(s->ended());
}

TEST(OggStream, RefusesWhatItCannotDecode) {
    const auto loop = fixture("Loop");
    ASSERT_TRUE(loop);
    const OggStream::Format f;
    EXPECT_EQ(OggStream::open(nullptr, f, true), nullptr);
    EXPECT_EQ(OggStream::open(std::make_shared<const std::string>(), f, true), nullptr);
    EXPECT_EQ(OggStream::open(fixture("NotOgg"), f, true), nullptr);
    EXPECT_EQ(OggStream::open(std::make_shared<const std::string>(loop->substr(0, 200)), f, true),
              nullptr);  // the headers cut short
    EXPECT_EQ(OggStream::open(loop, {22050, 0, AUDIO_S16SYS}, true), nullptr);
}

// A file cut off mid-stream (here a music track, mid-page) plays what it holds and ends;
// looping, it starts over.
TEST(OggStream, TruncatedFilePlaysWhatItHolds) {
    auto track = resources::readText(std::string(ZOLBAR_SOURCE_DIR) +
                                     "/assets/Resources/Music/Level.ogg");
    ASSERT_TRUE(track);
    auto cut = std::make_shared<const std::string>(track->substr(0, track->size() / 2));
    const OggStream::Format f{22050, 1, AUDIO_S16SYS};
    const std::vector<Uint8> part = whole(cut, f);
    EXPECT_GT(part.size(), size_t(22050) * 2 * 5);  // seconds of a track of nearly 28
    EXPECT_LT(part.size(), size_t(22050) * 2 * 23);
    auto looping = OggStream::open(cut, f, true);
    ASSERT_TRUE(looping);
    std::vector<Uint8> twice = part;
    twice.insert(twice.end(), part.begin(), part.end());
    const std::vector<Uint8> played = readInPieces(*looping, twice.size());
    ASSERT_EQ(played.size(), twice.size());
    EXPECT_EQ(firstDifference(played, twice), twice.size());
}

// The mixer decodes a short clip whole; a streamed one must sound the same.
TEST(OggStream, SamplesMatchTheMixersWholeDecode) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "no audio driver";
    if (Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        GTEST_SKIP() << "no sound device: " << Mix_GetError();
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const auto bytes = fixture("Loop");
    ASSERT_TRUE(bytes);
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1);
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    const std::vector<Uint8> mixer(chunk->abuf, chunk->abuf + chunk->alen);
    Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    const std::vector<Uint8> streamed = whole(bytes, {rate, channels, format});
    ASSERT_EQ(streamed.size(), mixer.size());
    EXPECT_EQ(firstDifference(streamed, mixer), mixer.size());
}

}  // namespace
}  // namespace zb
