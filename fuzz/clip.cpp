// Rig, clip-set and sprite-clip files: parsed, then sampled as the animators play them. The
// first byte picks the kind; the rest is the file's text.
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz_support.hpp"
#include "platform/anim_clip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zb::fuzz::quiet();
    if (size == 0) return 0;
    // With exceptions switched off, malformed text comes back as a discarded value, which ends the
    // run below instead of throwing.
    auto j = nlohmann::json::parse(data + 1, data + size, nullptr, false);
    if (j.is_discarded()) return 0;
    std::string error;
    // A seed may start with a readable digit: '0' is 48 and picks a rig, '1' a clip set, '2' a
    // sprite-clip set.
    switch (data[0] % 3) {
        case 0:
            (void)zb::anim::parseRig(j, "fuzz.rig.json", error);
            break;
        case 1:
            if (auto set = zb::anim::parseClipSet(j, "fuzz.anim.json", error)) {
                for (const auto& [name, clip] : set->states) {
                    // Sampled at the start, between two frames, halfway, exactly at the end and
                    // three frames past it, so positions outside the clip are tried too.
                    for (float f : {0.0f, 0.5f, clip.frames * 0.5f, clip.frames, clip.frames + 3})
                        (void)zb::anim::samplePoses(clip, f);
                    (void)zb::anim::frameAt(clip, 12.5);
                    (void)zb::anim::eventsCrossed(clip.events, clip.fps, clip.frames, clip.loop,
                                                  0.0, 100.0);
                }
            }
            break;
        default:
            // Sprite clips have no poses to sample; their length is the number of frames listed.
            if (auto set = zb::anim::parseSpriteClipSet(j, "fuzz.sprites.json", error))
                for (const auto& [name, clip] : set->clips)
                    (void)zb::anim::eventsCrossed(clip.events, clip.fps,
                                                  static_cast<float>(clip.frames.size()),
                                                  clip.loop, 0.0, 100.0);
            break;
    }
    return 0;
}
