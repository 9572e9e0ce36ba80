/*
 * Maps a level number to its prefs keys and reads progress through them: a flag counts as set only
 * when its int is exactly 1, and stars are a JSON record of three booleans.
 */
#include "data/level_progress.hpp"

#include "core/record.hpp"
#include "platform/prefs.hpp"
#include "platform/services.hpp"

namespace zb::progress {

std::string LevelKey(int level) {
    return (level < 10 ? "Level0" : "Level") + std::to_string(level);
}

std::string MissionKey(int level) {
    return "Mission" + std::to_string(level);
}

std::string TopScoreKey(int level) {
    return "TopScoreLevel" + std::to_string(level);
}

std::string MissionText(const std::array<bool, 3>& stars) {
    return Record().set("Star1", stars[0]).set("Star2", stars[1]).set("Star3", stars[2]).dump();
}

std::array<bool, 3> ParseMission(const std::string& text) {
    // Empty text skips the parser; the result would be the same, since an empty record reads as
    // three falses.
    if (text.empty()) return {false, false, false};
    Record r = Record::parse(text);
    return {r.getBool("Star1"), r.getBool("Star2"), r.getBool("Star3")};
}

bool LevelUnlocked(int level) {
    return prefs().readInt(LevelKey(level)) == 1;
}

std::array<bool, 3> MissionStars(int level) {
    return ParseMission(prefs().readString(MissionKey(level)));
}

bool TopScoreReached(int level) {
    return prefs().readInt(TopScoreKey(level)) == 1;
}

}  // namespace zb::progress
