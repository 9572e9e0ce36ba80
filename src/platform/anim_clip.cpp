/*
 * Turns JSON descriptions of rigs, part-track clips and sprite clips into checked structures, and
 * works out what a clip shows at a given moment. The reading helpers throw at the first bad value;
 * the three parse functions catch that and return an empty optional with the text in error. For
 * playback, frameAt turns seconds into a frame, layoutOf gives each track a pose slot, and
 * samplePoses fills the slots through sampleTrack and stepValue. eventsCrossed works separately on
 * a span of time and reports the events passed in it.
 */
#include "platform/anim_clip.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace zb::anim {

using nlohmann::json;

namespace {

// Stays inside the parsers: each catches std::exception, which covers this type and the JSON
// library's own type errors alike.
struct ParseFail : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw ParseFail(where + ": " + what);
}

// The finite check follows the conversion because a valid JSON number can still be too large for a
// float: 1e39 becomes infinity and is refused here, before it can spread through sampled poses.
float number(const json& v, const std::string& where) {
    if (!v.is_number()) fail(where, "expected a number, got " + v.dump());
    float f = v.get<float>();
    if (!std::isfinite(f)) fail(where, "number out of range: " + v.dump());
    return f;
}

Vec2 vec2(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 2) fail(where, "expected [x, y], got " + v.dump());
    return {number(v[0], where), number(v[1], where)};
}

// Three components are accepted as an opaque colour, with alpha 1.
Color color(const json& v, const std::string& where) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        fail(where, "expected [r, g, b, a], got " + v.dump());
    Color c{number(v[0], where), number(v[1], where), number(v[2], where), 1};
    if (v.size() == 4) c.a = number(v[3], where);
    return c;
}

// Refusing unknown members makes a misspelled optional one, such as "lop" for "loop", fail with
// its name instead of quietly leaving the default in force.
void rejectUnknown(const json& obj, std::initializer_list<const char*> known,
                   const std::string& where) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (std::find_if(known.begin(), known.end(),
                         [&](const char* k) { return it.key() == k; }) == known.end())
            fail(where, "unknown member \"" + it.key() + "\"");
    }
}

// Keys [[frame, value], ...] with ascending frames.
template <class F>
void readKeys(const json& keys, const std::string& where, F&& onKey) {
    // An empty list is refused because sampleTrack and stepValue both read the first key without
    // checking that there is one.
    if (!keys.is_array() || keys.empty()) fail(where, "expected a list of [frame, value] keys");
    float last = -1;
    for (const auto& k : keys) {
        if (!k.is_array() || k.size() != 2)
            fail(where, "a key must be [frame, value], got " + k.dump());
        float f = number(k[0], where);
        // Equal frames pass, which lets a track jump: keys [0, 1], [5, 1], [5, 2] hold 1 up to
        // frame 5 and give 2 from there on.
        if (f < last) fail(where, "key frames must ascend");
        last = f;
        onKey(f, k[1]);
    }
}

std::vector<Event> readEvents(const json& clip, const std::string& where) {
    std::vector<Event> out;
    if (!clip.contains("events")) return out;
    for (const auto& e : clip["events"]) {
        if (!e.is_object() || !e.contains("frame") || !e.contains("name") || !e["name"].is_string())
            fail(where, "an event must be {\"frame\": f, \"name\": \"...\"}");
        out.push_back({number(e["frame"], where), e["name"].get<std::string>()});
    }
    // Events are put in time order so that eventsCrossed can report them in sequence by walking
    // the list. The sort is stable, so events on the same frame keep their order in the file.
    std::stable_sort(out.begin(), out.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return out;
}

std::vector<Transition> readTransitions(const json& clip, const std::string& where) {
    std::vector<Transition> out;
    if (!clip.contains("transitions")) return out;
    if (!clip["transitions"].is_array()) fail(where, "transitions must be a list");
    for (const auto& t : clip["transitions"]) {
        const char* shape =
            "a transition must be {\"to\": \"...\", \"when\": \"param\", \"less\"|\"greater\": n}";
        // Comparing the two contains calls refuses a transition with neither limit as well as one
        // with both, so the single value and the less flag read below describe the condition
        // completely.
        if (!t.is_object() || !t.contains("to") || !t["to"].is_string() || !t.contains("when") ||
            !t["when"].is_string() || t.contains("less") == t.contains("greater"))
            fail(where, shape);
        rejectUnknown(t, {"to", "when", "less", "greater", "atEnd"}, where);
        Transition tr;
        tr.to = t["to"].get<std::string>();
        tr.param = t["when"].get<std::string>();
        tr.less = t.contains("less");
        tr.value = number(tr.less ? t["less"] : t["greater"], where);
        tr.atEnd = t.value("atEnd", false);
        out.push_back(std::move(tr));
    }
    return out;
}

// Catmull-Rom curve between p1 (t = 0) and p2 (t = 1); p0 and p3 only shape the slopes at the two
// ends. For 0, 0, 10, 10 it gives about 2.03 at t = 0.25, where a straight line gives 2.5. The
// result can go beyond p1 and p2 when the outer values pull that way.
float catmull(float p0, float p1, float p2, float p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                   (-p0 + 3 * p1 - 3 * p2 + p3) * t3);
}

// Gives the value of the last key at or before the frame, without blending: keys at 0 and 10 give
// the first value at 9.9 and the second at 10. A frame before the first key gets the first value.
// The pointer refers into keys, so it lasts only while that vector is unchanged.
template <class V>
const V* stepValue(const std::vector<std::pair<float, V>>& keys, float frame) {
    const V* v = &keys.front().second;
    for (const auto& [f, value] : keys) {
        if (f > frame) break;
        v = &value;
    }
    return v;
}

}  // namespace

// The pointer refers into parts and may dangle once another part is added; parseRig uses it only
// as a yes or no while the list grows.
const RigPart* Rig::find(const std::string& part) const {
    for (const auto& p : parts)
        if (p.name == part) return &p;
    return nullptr;
}

// Names come in order of first appearance, number tracks first, then sprites, then actives. This
// is not the sorted order of PoseLayout::parts, so an index into one list does not fit the other.
std::vector<std::string> Clip::parts() const {
    std::vector<std::string> out;
    auto add = [&](const std::string& p) {
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    };
    for (const auto& t : numbers) add(t.part);
    for (const auto& t : sprites) add(t.part);
    for (const auto& t : actives) add(t.part);
    return out;
}

const Clip* ClipSet::find(std::string_view state) const {
    auto it = states.find(state);
    return it == states.end() ? nullptr : &it->second;
}

const SpriteClip* SpriteClipSet::find(std::string_view name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : &it->second;
}

// Parts are read in file order and the first fault ends the parse; error is written only in that
// case.
std::optional<Rig> parseRig(const json& j, const std::string& file, std::string& error) {
    try {
        if (!j.is_object() || !j.contains("parts") || !j["parts"].is_array())
            fail(file, "a rig needs a \"parts\" list");
        Rig rig;
        rig.name = j.value("name", "");
        for (const auto& jp : j["parts"]) {
            // The label is built before the part is checked, so the object test here keeps value()
            // from being called on something else, which would throw without naming the place.
            std::string where = file + ": part " + (jp.is_object() ? jp.value("name", "?") : "?");
            if (!jp.is_object() || !jp.contains("name") || !jp["name"].is_string())
                fail(where, "a part needs a name");
            rejectUnknown(
                jp, {"name", "parent", "sprite", "pos", "rot", "scale", "color", "order", "active"},
                where);
            RigPart p;
            p.name = jp["name"];
            p.parent = jp.value("parent", "");
            p.sprite = jp.value("sprite", "");
            if (jp.contains("pos")) p.pos = vec2(jp["pos"], where);
            if (jp.contains("rot")) p.rot = number(jp["rot"], where);
            if (jp.contains("scale")) p.scale = vec2(jp["scale"], where);
            if (jp.contains("color")) p.color = color(jp["color"], where);
            if (jp.contains("order")) {
                float order = number(jp["order"], where);
                // The limit comes before the cast because converting a float that does not fit an
                // int is undefined. Fractions are cut off, so 2.7 becomes 2.
                if (std::fabs(order) > 1e6f) fail(where, "order out of range: " + jp["order"].dump());
                p.order = static_cast<int>(order);
            }
            p.active = jp.value("active", true);
            if (rig.find(p.name)) fail(where, "two parts share this name");
            // The part itself is not in the list yet, so it cannot name itself as parent, and
            // cycles cannot arise. Code walking parts from front to back therefore meets each
            // parent before its children.
            if (!p.parent.empty() && !rig.find(p.parent))
                fail(where, "parent \"" + p.parent + "\" is not listed before it");
            rig.parts.push_back(std::move(p));
        }
        return rig;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

// Reads every state first and checks the links between states afterwards. "rig" and "comment" are
// accepted as members but their contents are not read here.
std::optional<ClipSet> parseClipSet(const json& j, const std::string& file, std::string& error) {
    try {
        if (!j.is_object() || !j.contains("states") || !j["states"].is_object())
            fail(file, "a clip set needs a \"states\" object");
        rejectUnknown(j, {"fps", "default", "states", "rig", "comment"}, file);
        float fileFps = j.contains("fps") ? number(j["fps"], file) : 30.f;
        ClipSet set;
        for (auto it = j["states"].begin(); it != j["states"].end(); ++it) {
            std::string where = file + ": state " + it.key();
            const json& c = it.value();
            if (!c.is_object()) fail(where, "a state must be an object");
            rejectUnknown(
                c, {"frames", "loop", "interp", "tracks", "events", "next", "fps", "transitions"},
                where);
            Clip clip;
            clip.name = it.key();
            // A state's own fps wins over the file's, which itself falls back to 30.
            clip.fps = c.contains("fps") ? number(c["fps"], where) : fileFps;
            if (clip.fps <= 0) fail(where, "fps must be positive");
            clip.frames = c.contains("frames") ? number(c["frames"], where) : 1.f;
            // The length must be above zero because frameAt takes a remainder by it and
            // eventsCrossed divides times by the clip's duration.
            if (clip.frames <= 0) fail(where, "frames must be positive");
            clip.loop = c.value("loop", false);
            std::string interp = c.value("interp", "smooth");
            if (interp != "smooth" && interp != "linear") fail(where, "interp is smooth or linear");
            clip.smooth = interp == "smooth";
            clip.next = c.value("next", "");
            if (c.contains("tracks")) {
                for (auto pt = c["tracks"].begin(); pt != c["tracks"].end(); ++pt) {
                    const std::string& part = pt.key();
                    for (auto ch = pt.value().begin(); ch != pt.value().end(); ++ch) {
                        std::string w = where + ", part " + part + ", channel " + ch.key();
                        const std::string& name = ch.key();
                        if (name == "sprite") {
                            StepTrack<std::string> t{part, {}};
                            readKeys(ch.value(), w, [&](float f, const json& v) {
                                if (!v.is_string()) fail(w, "a sprite key holds a resource path");
                                t.keys.emplace_back(f, v.get<std::string>());
                            });
                            clip.sprites.push_back(std::move(t));
                        } else if (name == "active") {
                            StepTrack<bool> t{part, {}};
                            readKeys(ch.value(), w, [&](float f, const json& v) {
                                if (!v.is_boolean()) fail(w, "an active key holds true or false");
                                t.keys.emplace_back(f, v.get<bool>());
                            });
                            clip.actives.push_back(std::move(t));
                        } else if (name == "color") {
                            // A colour track is split into four number tracks with the same key
                            // frames, so colours are blended by sampleTrack like positions. Keys
                            // without an alpha contribute 1 to the fourth track.
                            NumberTrack comps[4];
                            Channel chans[4] = {Channel::ColorR, Channel::ColorG, Channel::ColorB,
                                                Channel::ColorA};
                            readKeys(ch.value(), w, [&](float f, const json& v) {
                                Color col = color(v, w);
                                float vals[4] = {col.r, col.g, col.b, col.a};
                                for (int i = 0; i < 4; ++i) comps[i].keys.emplace_back(f, vals[i]);
                            });
                            for (int i = 0; i < 4; ++i) {
                                comps[i].part = part;
                                comps[i].channel = chans[i];
                                clip.numbers.push_back(std::move(comps[i]));
                            }
                        } else {
                            static const std::map<std::string, Channel> kChannels = {
                                {"x", Channel::X},
                                {"y", Channel::Y},
                                {"rot", Channel::Rot},
                                {"sx", Channel::ScaleX},
                                {"sy", Channel::ScaleY}};
                            auto found = kChannels.find(name);
                            if (found == kChannels.end()) fail(w, "unknown channel");
                            NumberTrack t{part, found->second, {}};
                            readKeys(ch.value(), w, [&](float f, const json& v) {
                                t.keys.emplace_back(f, number(v, w));
                            });
                            clip.numbers.push_back(std::move(t));
                        }
                    }
                }
            }
            clip.events = readEvents(c, where);
            clip.transitions = readTransitions(c, where);
            set.states.emplace(clip.name, std::move(clip));
        }
        // These checks wait until all states are in the map, so a state may name one that comes
        // later in the file.
        set.defaultState = j.value("default", "");
        if (!set.defaultState.empty() && !set.find(set.defaultState))
            fail(file, "default state \"" + set.defaultState + "\" is not defined");
        for (const auto& [name, clip] : set.states)
            if (!clip.next.empty() && !set.find(clip.next))
                fail(file + ": state " + name, "next state \"" + clip.next + "\" is not defined");
        for (const auto& [name, clip] : set.states)
            for (const Transition& t : clip.transitions)
                if (!set.find(t.to))
                    fail(file + ": state " + name, "transition to \"" + t.to + "\" is not defined");
        return set;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

// Needs at least one key. Frames outside the keyed range hold the nearest end value, even in a
// looping clip, so a loop is only continuous if its keys are laid out for it.
float sampleTrack(const NumberTrack& t, float frame, bool smooth, bool loop, float clipFrames) {
    const auto& k = t.keys;
    size_t n = k.size();
    if (n == 1 || frame <= k.front().first) return k.front().second;
    if (frame >= k.back().first) return k.back().second;
    // Finds the pair of keys around the frame and stops at the last pair, so i + 1 stays a valid
    // index. With keys at 0, 10 and 20 and frame 12, i ends at 1 and u below is (12 - 10) / 10 =
    // 0.2.
    size_t i = 0;
    while (i + 2 < n && k[i + 1].first <= frame) ++i;
    float f0 = k[i].first, f1 = k[i + 1].first;
    float u = f1 > f0 ? (frame - f0) / (f1 - f0) : 1.f;
    float v1 = k[i].second, v2 = k[i + 1].second;
    if (!smooth) return v1 + (v2 - v1) * u;
    // A loop whose keys span the whole clip continues its curve across the seam.
    bool wraps = loop && n > 2 && k.front().first == 0 && k.back().first == clipFrames;
    // At an open end the end value stands in for the missing neighbour. In a wrapping loop the
    // first and last keys are the same moment, so the neighbour lies one further in: with keys at
    // 0, 10, 20 and 30, the key before 0 is the one at 20 and the key after 30 is the one at 10.
    float v0 = i > 0 ? k[i - 1].second : (wraps ? k[n - 2].second : v1);
    float v3 = i + 2 < n ? k[i + 2].second : (wraps ? k[1].second : v2);
    return catmull(v0, v1, v2, v3, u);
}

// Works out once which pose each track writes to, so sampling needs no name lookups. Tracks for
// body, arm and body give parts [arm, body] and slots [1, 0, 1]. The slot lists run parallel to
// the clip's track lists, so a layout fits only its own clip and must be rebuilt if tracks are
// added or reordered.
PoseLayout layoutOf(const Clip& clip) {
    PoseLayout l;
    for (const auto& t : clip.numbers) l.parts.push_back(t.part);
    for (const auto& t : clip.sprites) l.parts.push_back(t.part);
    for (const auto& t : clip.actives) l.parts.push_back(t.part);
    std::sort(l.parts.begin(), l.parts.end());
    l.parts.erase(std::unique(l.parts.begin(), l.parts.end()), l.parts.end());
    auto slot = [&](const std::string& part) {
        // The binary search relies on the sort above, and it always lands on an exact match
        // because every track's part was put in the list.
        return static_cast<size_t>(std::lower_bound(l.parts.begin(), l.parts.end(), part) -
                                   l.parts.begin());
    };
    for (const auto& t : clip.numbers) l.numberSlot.push_back(slot(t.part));
    for (const auto& t : clip.sprites) l.spriteSlot.push_back(slot(t.part));
    for (const auto& t : clip.actives) l.activeSlot.push_back(slot(t.part));
    return l;
}

// Convenience form that builds the layout on each call and copies sprite paths, so the result does
// not depend on the clip staying alive. Repeated sampling is cheaper with the other overload and a
// kept layout.
std::map<std::string, PartPose> samplePoses(const Clip& clip, float frame) {
    const PoseLayout layout = layoutOf(clip);
    std::vector<PartPoseView> poses;
    samplePoses(clip, layout, frame, poses);
    std::map<std::string, PartPose> out;
    for (size_t i = 0; i < poses.size(); ++i) {
        const PartPoseView& v = poses[i];
        PartPose& p = out[layout.parts[i]];
        p.offset = v.offset;
        p.rot = v.rot;
        p.scale = v.scale;
        p.color = v.color;
        if (v.sprite) p.sprite = *v.sprite;
        p.active = v.active;
    }
    return out;
}

// The layout must come from layoutOf on this same clip, since its slots index out directly. Sprite
// entries point into the clip's keys and must not outlive them.
void samplePoses(const Clip& clip, const PoseLayout& layout, float frame,
                 std::vector<PartPoseView>& out) {
    // Every pose starts from its defaults, so a reused vector carries nothing over from an earlier
    // frame and channels without a track keep their default values.
    out.assign(layout.parts.size(), PartPoseView{});
    for (size_t i = 0; i < clip.numbers.size(); ++i) {
        const NumberTrack& t = clip.numbers[i];
        float v = sampleTrack(t, frame, clip.smooth, clip.loop, clip.frames);
        PartPoseView& p = out[layout.numberSlot[i]];
        switch (t.channel) {
            case Channel::X:
                p.offset.x = v;
                break;
            case Channel::Y:
                p.offset.y = v;
                break;
            case Channel::Rot:
                p.rot = v;
                break;
            case Channel::ScaleX:
                p.scale.x = v;
                break;
            case Channel::ScaleY:
                p.scale.y = v;
                break;
            case Channel::ColorR:
                // The first colour channel of a part creates the colour and later ones keep what
                // is already set, so the four tracks build up one value. A part without colour
                // tracks is left with no colour, which differs from having the default one.
                p.color = p.color.value_or(Color{});
                p.color->r = v;
                break;
            case Channel::ColorG:
                p.color = p.color.value_or(Color{});
                p.color->g = v;
                break;
            case Channel::ColorB:
                p.color = p.color.value_or(Color{});
                p.color->b = v;
                break;
            case Channel::ColorA:
                p.color = p.color.value_or(Color{});
                p.color->a = v;
                break;
        }
    }
    for (size_t i = 0; i < clip.sprites.size(); ++i)
        out[layout.spriteSlot[i]].sprite = stepValue(clip.sprites[i].keys, frame);
    for (size_t i = 0; i < clip.actives.size(); ++i)
        out[layout.activeSlot[i]].active = *stepValue(clip.actives[i].keys, frame);
}

// At 30 fps with 40 frames, 2 seconds is frame 60, which a loop wraps to 20 and a single run holds
// at 40. Half a second before the start is -15, which a loop turns into 25 and a single run into
// 0.
float frameAt(const Clip& clip, double seconds) {
    double f = seconds * clip.fps;
    if (clip.loop) {
        f = std::fmod(f, static_cast<double>(clip.frames));
        if (f < 0) f += clip.frames;
        return static_cast<float>(f);
    }
    return static_cast<float>(std::clamp(f, 0.0, static_cast<double>(clip.frames)));
}

std::vector<size_t> eventsCrossed(const std::vector<Event>& events, float fps, float frames,
                                  bool loop, double from, double to, int maxCycles) {
    // Events count as a hair early so that a time summed from frame steps (0.49999997 for
    // 30 steps of 1/60) still reaches an event on its exact frame.
    constexpr double kEarly = 1e-5;
    std::vector<size_t> out;
    if (events.empty() || !(to > from)) return out;
    double length = frames / fps;
    if (!loop) {
        // A single run that has already reached its end reports nothing more, however long time
        // goes on.
        if (from >= length - kEarly) return out;
        for (size_t i = 0; i < events.size(); ++i) {
            // Clamping at zero keeps an event on frame 0 within a span that starts at 0; shifted
            // early it would fall at a negative time and be missed.
            double t = std::max(0.0, events[i].frame / fps - kEarly);
            // The second condition serves events placed past the clip's end. With 30 frames at 30
            // fps, an event on frame 40 has a time of about 1.33 but is reported by the step that
            // reaches 1.0, as later steps return early above.
            if (t >= from && (t < to || (t >= length - kEarly && to >= length))) out.push_back(i);
        }
        return out;
    }
    // Cycles are counted in doubles first: a clip far shorter than the time asked about has
    // more cycles than a long holds, and such a clip fires nothing.
    double firstCycle = std::floor(from / length);
    // Limits the work after a long gap: with a length of 1, a span from 0.5 to 100 and maxCycles
    // 4, only cycles 0 to 3 are looked at and the events of later cycles are dropped.
    double lastCycle = std::min(std::floor(to / length), firstCycle + maxCycles - 1);
    // Written as a negated test so that NaN, which fails every comparison, also returns here
    // before the casts to long.
    if (!(std::fabs(firstCycle) < 1e15 && std::fabs(lastCycle) < 1e15)) return out;
    const long first = static_cast<long>(firstCycle), last = static_cast<long>(lastCycle);
    for (long cycle = first; cycle <= last; ++cycle) {
        for (size_t i = 0; i < events.size(); ++i) {
            double t = std::max(0.0, cycle * length + events[i].frame / fps - kEarly);
            if (t >= from && t < to) out.push_back(i);
        }
    }
    return out;
}

// Gives the point (0, 0) of the drawing as a fraction of its view box, with y counted upwards from
// the bottom edge. For "-50 -80 100 100" that is x = 50 / 100 = 0.5 and y = (100 - 80) / 100 =
// 0.2.
std::optional<Vec2> svgPivot(std::string_view text) {
    size_t svg = text.find("<svg");
    if (svg == std::string_view::npos) return std::nullopt;
    size_t vb = text.find("viewBox=\"", svg);
    size_t close = text.find('>', svg);
    // A viewBox found after the tag's closing bracket belongs to some nested element and does not
    // count.
    if (vb == std::string_view::npos || vb > close) return std::nullopt;
    std::string values(text.substr(vb + 9, text.find('"', vb + 9) - (vb + 9)));
    // SVG allows commas between the four numbers, while the scan format below expects only white
    // space.
    for (char& c : values)
        if (c == ',') c = ' ';
    float minX = 0, minY = 0, w = 0, h = 0;
    // Width and height must be positive because both are divisors in the result.
    if (std::sscanf(values.c_str(), "%f %f %f %f", &minX, &minY, &w, &h) != 4 || w <= 0 || h <= 0)
        return std::nullopt;
    return Vec2{-minX / w, (h + minY) / h};
}

std::optional<SpriteClipSet> parseSpriteClipSet(const json& j, const std::string& file,
                                                std::string& error) {
    try {
        if (!j.is_object() || !j.contains("clips") || !j["clips"].is_object())
            fail(file, "a sprite clip set needs a \"clips\" object");
        rejectUnknown(j, {"default", "clips"}, file);
        SpriteClipSet set;
        for (auto it = j["clips"].begin(); it != j["clips"].end(); ++it) {
            std::string where = file + ": clip " + it.key();
            const json& c = it.value();
            if (!c.is_object()) fail(where, "a clip must be an object");
            rejectUnknown(c, {"fps", "wrap", "frames", "events"}, where);
            SpriteClip clip;
            clip.name = it.key();
            // Sprite clips fall back to 12 frames per second, and there is no file-wide fps as
            // there is for part-track clips.
            clip.fps = c.contains("fps") ? number(c["fps"], where) : 12.f;
            if (clip.fps <= 0) fail(where, "fps must be positive");
            std::string wrap = c.value("wrap", "loop");
            if (wrap != "loop" && wrap != "once") fail(where, "wrap is loop or once");
            clip.loop = wrap == "loop";
            if (!c.contains("frames") || !c["frames"].is_array() || c["frames"].empty())
                fail(where, "a clip needs a list of frames");
            for (const auto& f : c["frames"]) {
                if (!f.is_string()) fail(where, "a frame is a sprite's resource path");
                clip.frames.push_back(f.get<std::string>());
            }
            clip.events = readEvents(c, where);
            // An event must fall within the listed frames: with four frames, 0 and 3.5 are
            // accepted and 4 is refused. Part-track clips have no such check.
            for (const auto& e : clip.events)
                if (e.frame < 0 || e.frame >= static_cast<float>(clip.frames.size()))
                    fail(where, "event " + e.name + " is on a frame the clip does not have");
            set.clips.emplace(clip.name, std::move(clip));
        }
        // Looked up only after every clip has been added, so the default may be any clip in the
        // file; leaving it out is allowed.
        set.defaultClip = j.value("default", "");
        if (!set.defaultClip.empty() && !set.find(set.defaultClip))
            fail(file, "default clip \"" + set.defaultClip + "\" is not defined");
        return set;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace zb::anim
