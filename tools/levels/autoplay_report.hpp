// The difficulty report: one table row per story level, measured by playing the level's routes
// back (never by searching again), written between two marks of a Markdown file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zb::autoplay {

inline constexpr const char* kFinishSuffix = "-finish.jsonl";
inline constexpr const char* kStarsSuffix = "-stars.jsonl";
inline constexpr const char* kSearchSuffix = "-search.json";  // what the last search cost
inline constexpr const char* kTableBegin =
    "<!-- difficulty table: written by `build/zolbar_autoplay --report docs/levels.md`; edit the maps, not the rows -->";
inline constexpr const char* kTableEnd = "<!-- end of the difficulty table -->";

struct SearchRecord {
    long finishFrames = -1;  // frames simulated to find the finishing route
    long starsFrames = -1;   // and the three-star route (-1: not searched)
    bool starsFound = false;
};
void writeSearchRecord(const std::string& file, const SearchRecord& record);
std::optional<SearchRecord> readSearchRecord(const std::string& file);

// Levels given as build indices; none: 1 to 30. `file` "-" prints the table instead.
// Returns the process status.
int writeReport(const std::string& file, const std::string& replays, const std::vector<std::string>& levels);

}  // namespace zb::autoplay
