/*
 * Plays sprite clips from a library by turning elapsed game time into a frame number and showing
 * that frame's sprite on the object. Play() selects a clip and shows its first frame at once;
 * onFrame() then advances the time, fires the events passed and reports completion. Callbacks may
 * change the playback state in the middle of onFrame(), so a generation counter marks each Play or
 * Stop.
 */
#include "platform/sprite_animator.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/animator.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/registry.hpp"

namespace zb {

std::shared_ptr<const anim::SpriteClipSet> SpriteAnimator::loadLibrary(
    const std::string& nameOrPath) {
    return loadSpriteClipSet(nameOrPath);
}

void SpriteAnimator::onCreate() {
    if (!library_ && !library.empty()) library_ = loadLibrary(library);
}

// A clip started before the first frame is kept rather than replaced by the default.
void SpriteAnimator::onFirstFrame() {
    if (playAutomatically && !clip_) Play();
}

// The component's own default clip wins over the library's.
void SpriteAnimator::Play() {
    if (!library_) {
        log::error("SpriteAnimator on {}: no clip library", object().path());
        return;
    }
    Play(defaultClip.empty() ? library_->defaultClip : defaultClip);
}

// An unknown name is logged and leaves the current clip playing.
void SpriteAnimator::Play(const std::string& name) {
    const anim::SpriteClip* clip = library_ ? library_->find(name) : nullptr;
    if (!clip) {
        log::error("SpriteAnimator on {}: no clip named {}", object().path(), name);
        return;
    }
    ++generation_;
    clip_ = clip;
    time_ = 0;
    done_ = false;
    paused_ = false;
    // Forgetting the last sprite makes show(0) apply the frame even if its name is unchanged.
    sprite_.clear();
    show(0);
}

void SpriteAnimator::Stop() {
    ++generation_;
    clip_ = nullptr;
    paused_ = false;
    done_ = false;
}

// Needs a current clip and a frame index within it.
void SpriteAnimator::show(int frame) {
    frame_ = frame;
    const std::string& sprite = clip_->frames[static_cast<size_t>(frame)];
    if (sprite == sprite_) return;
    sprite_ = sprite;
    showSpriteOn(object(), sprite_);
}

void SpriteAnimator::onFrame() {
    if (!clip_ || paused_ || done_) return;
    double dt = engine().time.delta;
    if (dt <= 0) return;
    const anim::SpriteClip* clip = clip_;
    const unsigned generation = generation_;
    const float count = static_cast<float>(clip->frames.size());
    double from = time_;
    time_ += dt;
    const long n = static_cast<long>(clip->frames.size());
    // The small addition keeps rounding from holding a frame back: at 10 fps, a summed time just
    // under 0.3 still gives frame 3. With 4 frames, a count of 5 shows frame 1 when looping and
    // frame 3 otherwise.
    long shown = static_cast<long>(std::floor(time_ * clip->fps + 1e-5));
    show(static_cast<int>(clip->loop ? shown % n : std::min(shown, n - 1)));
    if (animationEventTriggered) {
        // A frame's event fires when playback reaches that frame's start.
        for (size_t i :
             anim::eventsCrossed(clip->events, clip->fps, count, clip->loop, from, time_)) {
            int frame = static_cast<int>(clip->events[i].frame);
            animationEventTriggered(*this, *clip, frame);
            // The callback may pause (kept), play another clip or stop: then this clip is over.
            if (generation != generation_ || !life()->alive) return;
            if (paused_) break;
        }
    }
    if (!clip->loop && time_ >= clip->length()) {
        // Set before the callback, so a Play() made inside it can clear the flag and start afresh.
        done_ = true;
        if (animationCompleted) animationCompleted(*this, *clip);
    }
}

}  // namespace zb

namespace {
[[maybe_unused]] const bool registered = zb::registerComponent<zb::SpriteAnimator>(
    "SpriteAnimator", [](zb::FieldTable<zb::SpriteAnimator>& f) {
        f.field("library", &zb::SpriteAnimator::library)
            .field("defaultClip", &zb::SpriteAnimator::defaultClip)
            .field("playAutomatically", &zb::SpriteAnimator::playAutomatically)
            .message("Play", static_cast<void (zb::SpriteAnimator::*)()>(&zb::SpriteAnimator::Play))
            .message("Pause", &zb::SpriteAnimator::Pause)
            .message("Resume", &zb::SpriteAnimator::Resume);
    });
}  // namespace
