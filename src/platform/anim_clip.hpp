// Animation data: cut-out rigs, keyframed clip sets and sprite-frame clips, their parsing,
// sampling and event timing. Pure data and arithmetic, so tools can pose figures without an engine.
//
// Rig file, assets/clips/<Figure>.rig.json — the parts of a cut-out figure, parents first:
//   {"name": "BorvikAnimation",
//    "parts": [{"name": "body", "parent": "", "pos": [0, 35]},
//              {"name": "torso", "parent": "body", "sprite": "Sprites/Borvik/torso",
//               "pos": [0, 0], "rot": 0, "scale": [1, 1], "order": 60,
//               "color": [1, 1, 1, 1], "active": true}, ...]}
//   pos is relative to the parent in world units (y up), rot in degrees counter-clockwise, order
//   decides drawing (higher in front). A part without sprite is a grouping node. The sprite's
//   pivot is its SVG origin (see assets/art/STYLE.md).
//
// Clip set file, assets/clips/<Figure>.anim.json — the states of one Animator:
//   {"fps": 30, "default": "Run",
//    "states": {
//      "Run": {"frames": 16, "loop": true, "interp": "smooth",
//              "tracks": {"thigh_front": {"rot": [[0, 30], [8, -35], [16, 30]]},
//                         "hand_front": {"sprite": [[0, "Sprites/Borvik/hand_fist"]]},
//                         "body": {"y": [[0, 0], [4, 3], [8, 0]]}},
//              "events": [{"frame": 16, "name": "RunCompleteDelegate"}],
//              "next": "Run", "fps": 30,
//              "transitions": [{"to": "Drop", "when": "PlayerDistanceX", "less": 600}]}}}
//   A track's part is a part's name at any depth below the Animator's object; the empty name ""
//   is the Animator's own object. Keys are [frame, value]; a clip lasts `frames` frames at `fps`
//   (the state's, else the file's, else 30). Channels: x, y (offset from the rest position), rot
//   (degrees added to the rest rotation), sx, sy (factors on the rest scale), color ([r, g, b, a],
//   linear, absolute), sprite (resource path, stepped), active (bool, stepped). Numbers interpolate
//   "smooth" (Catmull-Rom; a loop wraps its tangents) or "linear". Parts a state does not animate
//   return to their rest pose when the state starts. A once clip holds its last frame, then plays
//   `next` if it names a state. Transitions move to `to` as soon as the Animator's float parameter
//   `when` (writeFloat; a parameter never set matches nothing) is below `less` or above `greater`;
//   with "atEnd": true only once a once clip has played to its end. The first matching transition
//   wins.
//
// Sprite clip file, assets/clips/<Name>.sprites.json — frame sequences of a SpriteAnimator:
//   {"default": "Effect",
//    "clips": {"Effect": {"fps": 12, "wrap": "loop" | "once",
//                         "frames": ["Sprites/World/TimeMachineEffect1", ...],
//                         "events": [{"frame": 3, "name": "Grab"}]}}}
//
// Events: an event at frame f fires when playback time moves across f / fps — on the first
// update whose interval [previous time, new time) contains it (a once clip's end is inclusive).
// A loop fires its events again on every cycle.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math.hpp"

namespace zb::anim {

struct RigPart {
    std::string name, parent, sprite;
    Vec2 pos;
    float rot = 0;
    Vec2 scale{1, 1};
    Color color;
    int order = 0;
    bool active = true;
};

struct Rig {
    std::string name;
    std::vector<RigPart> parts;  // parents before children
    const RigPart* find(const std::string& part) const;
};

enum class Channel { X, Y, Rot, ScaleX, ScaleY, ColorR, ColorG, ColorB, ColorA };

struct NumberTrack {
    std::string part;
    Channel channel = Channel::X;
    std::vector<std::pair<float, float>> keys;  // frame, value; frames ascending
};

template <class V>
struct StepTrack {
    std::string part;
    std::vector<std::pair<float, V>> keys;
};

struct Event {
    float frame = 0;
    std::string name;
};

struct Transition {
    std::string to;
    std::string param;
    bool less = true;  // param < value, else param > value
    float value = 0;
    bool atEnd = false;
};

struct Clip {
    std::string name;
    float fps = 30;
    float frames = 1;
    bool loop = false;
    bool smooth = true;
    std::string next;
    std::vector<NumberTrack> numbers;
    std::vector<StepTrack<std::string>> sprites;
    std::vector<StepTrack<bool>> actives;
    std::vector<Event> events;  // by frame
    std::vector<Transition> transitions;

    float length() const { return frames / fps; }  // seconds
    // Every part name the clip touches.
    std::vector<std::string> parts() const;
};

struct ClipSet {
    std::string defaultState;
    std::map<std::string, Clip, std::less<>> states;
    const Clip* find(std::string_view state) const;
};

// A part's pose relative to its rest pose, as a clip gives it at one moment.
struct PartPose {
    Vec2 offset;
    float rot = 0;
    Vec2 scale{1, 1};
    std::optional<Color> color;
    std::optional<std::string> sprite;
    std::optional<bool> active;
};

// Parsing. On failure: nullopt and `error` says what and where (file, state, part).
std::optional<Rig> parseRig(const nlohmann::json& j, const std::string& file, std::string& error);
std::optional<ClipSet> parseClipSet(const nlohmann::json& j, const std::string& file,
                                    std::string& error);

// Value of a number track at a frame (clamped outside the keys).
float sampleTrack(const NumberTrack& t, float frame, bool smooth, bool loop, float clipFrames);
// The pose of every animated part at `frame` (0 .. clip.frames).
std::map<std::string, PartPose> samplePoses(const Clip& clip, float frame);

// The parts a clip animates, in name order, and the part each of its tracks writes: worked out
// once per clip, so that posing every frame needs no lookups and makes nothing.
struct PoseLayout {
    std::vector<std::string> parts;  // sorted, each once
    // By track: the index of its part in `parts`.
    std::vector<size_t> numberSlot, spriteSlot, activeSlot;
};
PoseLayout layoutOf(const Clip& clip);

// A pose as samplePoses gives it, the sprite pointing into the clip.
struct PartPoseView {
    Vec2 offset;
    float rot = 0;
    Vec2 scale{1, 1};
    std::optional<Color> color;
    const std::string* sprite = nullptr;
    std::optional<bool> active;
};
// The poses of layout.parts at a frame, into `out` (one per part, in the same order).
void samplePoses(const Clip& clip, const PoseLayout& layout, float frame,
                 std::vector<PartPoseView>& out);

// The frame shown at playback time `seconds` since the clip started (wrapped for loops,
// held at the end for once clips).
float frameAt(const Clip& clip, double seconds);

// Indices into `events` (frames at `fps`) whose moments fall in [from, to) seconds of
// playback; for a loop every cycle counts, for a once clip the end (`frames`) is inclusive
// and nothing after it fires. At most `maxCycles` loop cycles are reported for one call.
std::vector<size_t> eventsCrossed(const std::vector<Event>& events, float fps, float frames,
                                  bool loop, double from, double to, int maxCycles = 64);

// The pivot of a cut-out sprite: its SVG origin, as a point 0..1 from the picture's bottom-left
// corner (what SpriteRenderer::pivot takes). nullopt when the text has no usable viewBox.
std::optional<Vec2> svgPivot(std::string_view svgText);

// ---- sprite-frame clips ----

struct SpriteClip {
    std::string name;
    float fps = 12;
    bool loop = true;
    std::vector<std::string> frames;
    std::vector<Event> events;
    float length() const { return static_cast<float>(frames.size()) / fps; }
};

struct SpriteClipSet {
    std::string defaultClip;
    std::map<std::string, SpriteClip, std::less<>> clips;
    const SpriteClip* find(std::string_view name) const;
};

std::optional<SpriteClipSet> parseSpriteClipSet(const nlohmann::json& j, const std::string& file,
                                                std::string& error);

}  // namespace zb::anim
