// Animator: plays keyframed states (clips of transforms, sprite swaps and colours) on the child
// parts of its object, by state name, and fires the clips' named events into the object's
// components as messages ("RunCompleteDelegate"). Data formats: platform/anim_clip.hpp.
//
//   Scene field   meaning
//   controller    clip set: "Borvik" reads assets/clips/Borvik.anim.json (a path ending in
//                 .json is read as given)
//   rig           optional: "Borvik" builds the parts listed in assets/clips/Borvik.rig.json
//                 that the object does not have yet, each at its rest pose (draw order as a
//                 small depth step, higher orders nearer) with a SpriteRenderer showing the
//                 part's sprite
//   speed         playback rate on top of the game's time scale
//
// Playback runs in onFrame on scaled game time: it stretches with the time scale and stands
// still at 0. Parts keep the pose they have when the Animator wakes as their rest pose; a state
// sets the parts it animates relative to that pose and returns the others to it.
//
// Sprite swaps and colour keys go to the part's SpriteRenderer (parts without one keep only the
// transform). A sprite's pivot is its SVG origin, so the renderer's pivot is set with each sprite.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim_clip.hpp"
#include "platform/object.hpp"

namespace zb {

class Animator : public Component {
  public:
    std::string controller;
    std::string rig;
    float speed = 1;

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    // Plays a state from its start. Playing the state that is already playing goes on
    // undisturbed (as the game expects when it asks for "Run" while running); pass
    // restart = true to start it over. An unknown state is logged and changes nothing.
    void Play(const std::string& state, bool restart = false);
    const std::string& currentStateName() const { return state_; }
    bool IsInState(std::string_view state) const { return state_ == state; }
    // Seconds into the current state, and the frame it shows.
    double stateTime() const { return time_; }
    float currentFrame() const;
    // The current state has played to its end (once clips only).
    bool finished() const;

    // Uses this clip set instead of the controller file (tests, tools).
    void setClips(std::shared_ptr<const anim::ClipSet> clips);
    const anim::ClipSet* clips() const { return clips_.get(); }

    // A part by name (any depth below this object), and what the Animator last showed on it.
    Object* part(std::string_view name) const;
    std::string partSprite(std::string_view name) const;
    Color partColor(std::string_view name) const;

    // Float parameters that the states' transitions test (0 until set).
    void writeFloat(std::string_view name, float value);
    float readFloat(std::string_view name) const;

    // For the message table: Play by name.
    void PlayMessage(const std::string& state) { Play(state); }

    // Loaded files are parsed once and shared; null (logged once) when missing or bad.
    static std::shared_ptr<const anim::ClipSet> loadClipSet(const std::string& nameOrPath);
    static std::shared_ptr<const anim::Rig> loadRig(const std::string& nameOrPath);

  private:
    struct Part {
        Ref<Object> object;
        Vec3 restPosition;
        Quat restRotation;
        Vec3 restScale{1, 1, 1};
        bool restActive = true;
        std::string restSprite, sprite;
        Color restColor, color;
        bool colored = false;  // a clip has set a colour since the last rest
        ZTurnMemo turn;        // the clip's turn of it, kept while the angle holds
    };

    void buildRig(const anim::Rig& rig);
    void bindParts();
    Part* findPart(std::string_view name);
    const Part* findPart(std::string_view name) const;
    void resetToRest();
    void applyPose();
    void showSprite(Part& p, const std::string& sprite);
    void showColor(Part& p, Color c);
    // The state the current clip's transitions lead to now, if any.
    const std::string* transitionTarget() const;

    // A clip's layout and the part of each of its slots (null: no such part). Kept for every
    // clip played (a figure goes back and forth between a few) until the set of parts changes.
    struct LaidOut {
        const anim::Clip* clip = nullptr;
        anim::PoseLayout layout;
        std::vector<Part*> slotParts;
    };
    const LaidOut& layOut(const anim::Clip& clip);
    void forgetLayouts();

    std::shared_ptr<const anim::ClipSet> clips_;
    std::map<std::string, Part, std::less<>> parts_;
    std::vector<LaidOut> laidOut_;
    const LaidOut* current_ = nullptr;  // the current clip's, in laidOut_
    std::vector<anim::PartPoseView> poses_;
    std::map<std::string, float, std::less<>> floats_;
    const anim::Clip* clip_ = nullptr;
    std::string state_;
    double time_ = 0;
    unsigned generation_ = 0;  // bumped by Play, so an event handler's Play ends the old clip
    bool played_ = false;
    bool bound_ = false;
};

// Shared with SpriteAnimator: show a sprite on an object's SpriteRenderer, pivot included; and
// the sprite clip file loader (same cache and error lines as the Animator's files).
void showSpriteOn(Object& o, const std::string& sprite);
std::shared_ptr<const anim::SpriteClipSet> loadSpriteClipSet(const std::string& nameOrPath);

}  // namespace zb
