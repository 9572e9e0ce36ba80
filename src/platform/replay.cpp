/*
 * Turns input events into JSON lines and back, and plays them into the input state by frame.
 * Loading parses the file line by line through small member readers that throw on a bad value; the
 * first such error ends the load and comes back as text with the source and line number. The
 * events, sorted by frame, go to a player whose cursor moves forward only, so frames have to be
 * applied in rising order. The recorder writes the same line format as the session runs.
 */
#include "platform/replay.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>

#include "platform/json_depth.hpp"
#include "platform/log.hpp"
#include "platform/resources.hpp"

namespace zb {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

std::string_view typeName(InputEvent::Kind k) {
    switch (k) {
        case InputEvent::Kind::Tap:
            return "tap";
        case InputEvent::Kind::Touch:
            return "touch";
        case InputEvent::Kind::Key:
            return "key";
        case InputEvent::Kind::Pointer:
            return "pointer";
        case InputEvent::Kind::Text:
            return "text";
    }
    return "";
}

// Whole pixels are written as integers ("x": 640); fractions to a hundredth.
ordered_json number(float v) {
    // 12.346 is written as 12.35, while 640.004 rounds to 640 and goes out as an integer. The 1e9
    // bound keeps the cast to long long in range.
    double r = std::round(static_cast<double>(v) * 100) / 100;
    if (r == std::floor(r) && std::abs(r) < 1e9) return static_cast<long long>(r);
    return r;
}

// A line that fails to parse; the message names only the member, the caller adds file and line.
struct LineError {
    std::string what;
};

const json& member(const json& o, const char* name) {
    auto it = o.find(name);
    if (it == o.end()) throw LineError{fmt::format("missing member \"{}\"", name)};
    return *it;
}

float numberMember(const json& o, const char* name) {
    const json& v = member(o, name);
    if (!v.is_number()) throw LineError{fmt::format("\"{}\" must be a number", name)};
    // A number that fits a double but not a float, such as 1e39, turns infinite here and is
    // refused below.
    float f = v.get<float>();
    if (!std::isfinite(f)) throw LineError{fmt::format("\"{}\" is out of range", name)};
    return f;
}

int intMember(const json& o, const char* name, int min) {
    const json& v = member(o, name);
    // The range is tested as long long so that the narrowing to int cannot wrap. An unsigned value
    // past long long, such as 18446744073709551615, converts to -1 and fails the minimum of 0 that
    // the callers pass. 3.0 is refused too, since the parser keeps it as a float.
    if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > 1'000'000'000)
        throw LineError{fmt::format("\"{}\" must be an integer of at least {}", name, min)};
    return v.get<int>();
}

std::string stringMember(const json& o, const char* name) {
    const json& v = member(o, name);
    // The type test has to come first: get_ref throws a type_error on anything but a string, and
    // parse() catches LineError alone.
    if (!v.is_string() || v.get_ref<const std::string&>().empty())
        throw LineError{fmt::format("\"{}\" must be a non-empty string", name)};
    return v.get<std::string>();
}

bool boolMember(const json& o, const char* name) {
    const json& v = member(o, name);
    if (!v.is_boolean()) throw LineError{fmt::format("\"{}\" must be true or false", name)};
    return v.get<bool>();
}

// Typos such as "dwon" would otherwise pass unnoticed and the replay would do something else.
void onlyMembers(const json& o, std::initializer_list<std::string_view> allowed) {
    for (const auto& [k, v] : o.items())
        if (std::find(allowed.begin(), allowed.end(), k) == allowed.end())
            throw LineError{fmt::format("unknown member \"{}\"", k)};
}

// The parser keeps a whole number of at least 0 as unsigned, up to the largest seed there is.
uint64_t seedMember(const json& o) {
    const json& v = member(o, "seed");
    // -1 is kept as signed and 18446744073709551616 as a float, so both fail here.
    if (!v.is_number_unsigned()) throw LineError{"\"seed\" must be a whole number of at least 0"};
    return v.get<uint64_t>();
}

// An event, or nothing for the seed line, whose seed goes to `seed`.
std::optional<ReplayEvent> parseLine(std::string_view line, std::optional<uint64_t>& seed) {
    json o;
    try {
        // Depth is judged on the raw text, before a tree is built from it. The LineError passes
        // both handlers below, as it is no json::exception.
        if (std::string deep = jsonDepthError(line); !deep.empty()) throw LineError{deep};
        o = json::parse(line);
    } catch (const json::parse_error& e) {
        // parse_error derives from json::exception, so its handler has to stand first or the
        // column would be lost.
        throw LineError{fmt::format("bad JSON at column {}", e.byte)};
    } catch (const json::exception& e) {
        // A number too large for a double, such as 1e400, ends up here: it raises out_of_range,
        // which carries no column.
        throw LineError{fmt::format("bad JSON: {}", e.what())};
    }
    if (!o.is_object()) throw LineError{"a line must be a JSON object"};
    ReplayEvent r;
    r.frame = intMember(o, "frame", 0);
    const json& type = member(o, "type");
    if (!type.is_string()) throw LineError{"\"type\" must be a string"};
    const auto& t = type.get_ref<const std::string&>();
    if (t == "seed") {
        onlyMembers(o, {"frame", "type", "seed"});
        // The source is seeded once, before the first frame: a later or second seed has no meaning.
        if (r.frame != 0) throw LineError{"a seed line belongs to frame 0"};
        if (seed) throw LineError{"a second seed line"};
        seed = seedMember(o);
        return std::nullopt;
    }
    if (t == "tap") {
        bool hasTarget = o.contains("target");
        // Without this test onlyMembers would call "x" unknown, which misleads, as a tap may well
        // have one.
        if (hasTarget && (o.contains("x") || o.contains("y")))
            throw LineError{"a tap takes either x and y or a target, not both"};
        if (hasTarget) {
            onlyMembers(o, {"frame", "type", "target"});
            r.event = InputEvent::tapOn(stringMember(o, "target"));
        } else {
            // Runs before the members are read, so a tap with "x" and "yy" is told of the unknown
            // "yy" rather than of a missing "y".
            onlyMembers(o, {"frame", "type", "x", "y"});
            r.event = InputEvent::tap({numberMember(o, "x"), numberMember(o, "y")});
        }
    } else if (t == "touch") {
        onlyMembers(o, {"frame", "type", "id", "phase", "x", "y"});
        std::string phaseName = stringMember(o, "phase");
        auto phase = TouchPhaseFromName(phaseName);
        if (!phase) throw LineError{fmt::format("unknown touch phase \"{}\"", phaseName)};
        r.event = InputEvent::touch(intMember(o, "id", 0), *phase,
                                    {numberMember(o, "x"), numberMember(o, "y")});
    } else if (t == "key") {
        onlyMembers(o, {"frame", "type", "key", "down"});
        r.event = InputEvent::keyEvent(stringMember(o, "key"), boolMember(o, "down"));
    } else if (t == "pointer") {
        onlyMembers(o, {"frame", "type", "target", "down"});
        r.event = InputEvent::pointer(stringMember(o, "target"), boolMember(o, "down"));
    } else if (t == "text") {
        onlyMembers(o, {"frame", "type", "text"});
        // The check below takes bytes as unsigned char; as signed ones, UTF-8 bytes from 0x80 up
        // would be negative and count as control characters.
        std::string typed = stringMember(o, "text");
        // Typed text never holds them: backspace and return are keys, "\b" would type a box.
        if (std::any_of(typed.begin(), typed.end(),
                        [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
            throw LineError{"\"text\" holds a control character; edit with key events"};
        r.event = InputEvent::typed(std::move(typed));
    } else {
        throw LineError{fmt::format("unknown event type \"{}\"", t)};
    }
    return r;
}

}  // namespace

// Seed 42 gives {"frame":0,"type":"seed","seed":42}. ordered_json keeps the order of insertion,
// where plain json would sort the members by name.
std::string SeedJsonLine(uint64_t seed) {
    ordered_json o;
    o["frame"] = 0;
    o["type"] = "seed";
    o["seed"] = seed;
    return o.dump();
}

std::string ToJsonLine(const ReplayEvent& r) {
    const InputEvent& e = r.event;
    ordered_json o;
    o["frame"] = r.frame;
    o["type"] = typeName(e.kind);
    switch (e.kind) {
        case InputEvent::Kind::Tap:
            // The position decides the form of the tap; the parser refuses a line that has both.
            if (e.position) {
                o["x"] = number(e.position->x);
                o["y"] = number(e.position->y);
            } else {
                o["target"] = e.target;
            }
            break;
        case InputEvent::Kind::Touch:
            o["id"] = e.id;
            o["phase"] = TouchPhaseName(e.phase);
            // The parser requires x and y on a touch, so one without a position gets those of a
            // default Vec2.
            o["x"] = number(e.position.value_or(Vec2{}).x);
            o["y"] = number(e.position.value_or(Vec2{}).y);
            break;
        case InputEvent::Kind::Key:
            o["key"] = e.key;
            o["down"] = e.down;
            break;
        case InputEvent::Kind::Pointer:
            o["target"] = e.target;
            o["down"] = e.down;
            break;
        case InputEvent::Kind::Text:
            o["text"] = e.text;
            break;
    }
    // Typed text from the system should be UTF-8; a stray byte is written as U+FFFD rather
    // than ending the recording.
    return o.dump(-1, ' ', false, json::error_handler_t::replace);
}

ReplayLoad ReplayReader::load(const std::string& path) {
    auto read = resources::readFile(path);
    if (!read.bytes) return {{}, fmt::format("{}: the replay file {}", path, read.error), {}};
    return parse(*read.bytes, path);
}

ReplayLoad ReplayReader::parse(std::string_view text, std::string_view source) {
    ReplayLoad result;
    std::size_t lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The npos test ends the loop after a last line without a newline: npos + 1 wraps to 0,
        // and substr(0) would yield the same text forever.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank lines are skipped after being counted, so the number in an error matches the one
        // an editor shows.
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        try {
            if (auto event = parseLine(line, result.seed)) result.events.push_back(std::move(*event));
        } catch (const LineError& e) {
            // A new result is returned, without the events and seed read so far, so a broken file
            // is not played in part.
            return {{}, fmt::format("{}:{}: {}", source, lineNo, e.what), {}};
        }
    }
    // Files written by hand need not be in frame order; same-frame events keep their order.
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const ReplayEvent& a, const ReplayEvent& b) { return a.frame < b.frame; });
    return result;
}

// The list need not come from the reader, so it is sorted here as well: apply stops at the first
// event of a later frame, and one out of order would hold back those behind it.
ReplayPlayer::ReplayPlayer(std::vector<ReplayEvent> events) : events_(std::move(events)) {
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ReplayEvent& a, const ReplayEvent& b) { return a.frame < b.frame; });
}

// Delivers what is due up to and including this frame, so skipped frames lose nothing: after
// apply(2), apply(6) sends the events of frames 3 and 5, in that order. next_ remembers the place,
// so no event is sent twice.
void ReplayPlayer::apply(int frame, InputState& input) {
    for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
        const InputEvent& e = events_[next_].event;
        if (e.kind == InputEvent::Kind::Tap && !e.position) {
            // The target is looked up when the tap is due, not at load, so the tap lands where the
            // image is at that moment. With no resolver set, the tap counts as not found.
            std::optional<Vec2> at = resolveTarget ? resolveTarget(e.target) : std::nullopt;
            if (!at) {
                log::error("Replay: frame {}: no screen image \"{}\" to tap", events_[next_].frame,
                           e.target);
                // The loop still advances next_, so a tap without its image is dropped, not tried
                // again on the next frame.
                continue;
            }
            input.onTap(at->x, at->y);
            continue;
        }
        input.apply(e);
    }
}

bool ReplayRecorder::open(const std::string& path, std::string& error) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = fmt::format("{}: cannot create the replay file", path);
        return false;
    }
    // What is typed is recorded as typed (e-mail addresses, names; never a password field's
    // text): the file is its owner's alone, made so before a line is written.
    std::error_code ec;
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
    // A failure here is logged and recording goes on.
    if (ec) log::warning("Replay: cannot make {} private: {}", path, ec.message());
    path_ = path;
    failed_ = false;
    return true;
}

// The parser takes the seed line at any place in the file, but refuses a second one, so call this
// once per recording.
void ReplayRecorder::recordSeed(uint64_t seed) { write(SeedJsonLine(seed)); }

void ReplayRecorder::record(int frame, const InputEvent& event) { write(ToJsonLine({frame, event})); }

void ReplayRecorder::write(const std::string& line) {
    // Before a successful open, or after a failed write, recording calls do nothing.
    if (!out_.is_open() || failed_) return;
    out_ << line << '\n';
    // Flushing each line keeps what was recorded if the game crashes, and brings a write error out
    // now, for the test below, instead of leaving it hidden in the buffer.
    out_.flush();
    if (!out_) {
        // Logged once: a full disk would otherwise log every frame.
        failed_ = true;
        log::error("Replay: writing {} failed; recording stopped", path_);
    }
}

}  // namespace zb
