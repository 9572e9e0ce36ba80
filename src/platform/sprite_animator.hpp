// SpriteAnimator: plays frame-sequence clips (one sprite per frame) on its object's picture,
// with pause and resume, a callback for frames that carry an event and one for a finished clip.
// Clip files: platform/anim_clip.hpp ("sprite clip set").
//
//   Scene field        meaning
//   library            "HandOfGod" reads assets/clips/HandOfGod.sprites.json (a path ending
//                      in .json is read as given)
//   defaultClip        the clip Play() starts; empty = the library's default
//   playAutomatically  start the default clip when the object starts
//
// Frames advance on scaled game time (they stop at time scale 0). Each frame is shown on the
// object's SpriteRenderer (sprite and the SVG's pivot).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/anim_clip.hpp"
#include "platform/object.hpp"

namespace zb {

class SpriteAnimator : public Component {
  public:
    std::string library;
    std::string defaultClip;
    bool playAutomatically = true;

    // Called when a frame with an event is reached: (animator, clip, frame number).
    std::function<void(SpriteAnimator&, const anim::SpriteClip&, int)> animationEventTriggered;
    // Called once when a once clip has shown its last frame for its full time.
    std::function<void(SpriteAnimator&, const anim::SpriteClip&)> animationCompleted;

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    void Play();  // the default clip, from its first frame
    void Play(const std::string& clip);
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }
    void Stop();

    bool Playing() const { return clip_ && !done_ && !paused_; }
    bool Paused() const { return paused_; }
    const anim::SpriteClip* currentClip() const { return clip_; }
    int currentFrame() const { return frame_; }
    const std::string& currentSprite() const { return sprite_; }

    void setLibrary(std::shared_ptr<const anim::SpriteClipSet> lib) { library_ = std::move(lib); }
    static std::shared_ptr<const anim::SpriteClipSet> loadLibrary(const std::string& nameOrPath);

  private:
    void show(int frame);

    std::shared_ptr<const anim::SpriteClipSet> library_;
    const anim::SpriteClip* clip_ = nullptr;
    double time_ = 0;
    int frame_ = 0;
    std::string sprite_;
    bool paused_ = false;
    bool done_ = false;
    bool started_ = false;
    unsigned generation_ = 0;
};

}  // namespace zb
