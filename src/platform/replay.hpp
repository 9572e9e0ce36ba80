// Replay files: input events by frame as JSON Lines, read for scripted runs and written while
// recording live play.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.hpp"
#include "platform/math.hpp"

namespace zb {

struct ReplayEvent {
    int frame = 0;
    InputEvent event;
    bool operator==(const ReplayEvent&) const = default;
};

// One line of a replay file (without the newline), members in the order the files use:
// {"frame":5,"type":"tap","x":640,"y":360}
std::string ToJsonLine(const ReplayEvent& event);
// The line that names the seed a recording ran with, before its first event:
// {"frame":0,"type":"seed","seed":12345}
std::string SeedJsonLine(uint64_t seed);

struct ReplayLoad {
    std::vector<ReplayEvent> events;  // sorted by frame; events of one frame keep file order
    std::string error;                // "<file>:<line>: <what>", empty on success
    std::optional<uint64_t> seed;     // from a seed line; files from before seeds were kept have none
    bool ok() const { return error.empty(); }
};

class ReplayReader {
  public:
    static ReplayLoad load(const std::string& path);
    // `source` names the text in error messages.
    static ReplayLoad parse(std::string_view text, std::string_view source);
};

// Feeds a loaded replay into the input state frame by frame.
class ReplayPlayer {
  public:
    explicit ReplayPlayer(std::vector<ReplayEvent> events);

    // Finds the centre of the screen image at an object path, in window pixels (origin top-left,
    // like every replay position). Set by the engine, which knows the screen images.
    std::function<std::optional<Vec2>(const std::string& target)> resolveTarget;

    // Applies every event due by this frame; call right after input.beginFrame().
    void apply(int frame, InputState& input);
    bool finished() const { return next_ == events_.size(); }
    int lastFrame() const { return events_.empty() ? -1 : events_.back().frame; }

  private:
    std::vector<ReplayEvent> events_;
    std::size_t next_ = 0;
};

// Writes live events as they happen, one flushed line each, so a crash keeps what came before.
class ReplayRecorder {
  public:
    // False with `error` set when the file cannot be created.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return out_.is_open(); }
    void recordSeed(uint64_t seed);
    void record(int frame, const InputEvent& event);

  private:
    void write(const std::string& line);

    std::ofstream out_;
    std::string path_;
    bool failed_ = false;
};

}  // namespace zb
