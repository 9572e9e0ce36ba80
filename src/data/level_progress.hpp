// Keys and readers of the player's story progress in the prefs store.
#pragma once

#include <array>
#include <string>

namespace zb::progress {

// Level unlock key: "Level01" ... "Level09", then "Level10" ... "Level30" (always two digits).
std::string LevelKey(int level);
// "Mission" + n and "TopScoreLevel" + n carry no leading zero.
std::string MissionKey(int level);
std::string TopScoreKey(int level);

inline constexpr const char* kTotalBooks = "TotalBooks";
inline constexpr const char* kEndlessRunnerTotalScore = "EndlessRunnerTotalScore";

// The mission record's own text: {"Star1": "True", "Star2": "False", "Star3": "True"}.
std::string MissionText(const std::array<bool, 3>& stars);
// Reads a mission record; empty, missing or unreadable members read as false.
std::array<bool, 3> ParseMission(const std::string& text);

// Prefs readers for the level-selection screen and the online sync.
bool LevelUnlocked(int level);
std::array<bool, 3> MissionStars(int level);
bool TopScoreReached(int level);

}  // namespace zb::progress
