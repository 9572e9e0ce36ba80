// How far the Hand of God carries and the Angel of Books flies: fixed in story levels, bought in
// steps for the endless mode.
#pragma once

#include <array>

namespace zb::power_up {

// The price table's distances, in world units, by bought upgrade level 0-5.
inline constexpr std::array<int, 6> distanceEndlessMagnet{1500, 3000, 6000, 9000, 12000, 15000};
inline constexpr std::array<int, 6> distanceEndlessHandOfGod{1000, 2000, 4000, 6000, 8000, 10000};
inline constexpr int distanceRegularMagnet = 9000;
inline constexpr int distanceRegularHandOfGod = 6000;

// The distance for this level: the story value, or in the endless mode (the level manager's
// `endless`) the entry for the bought level, clamped into the table.
float HandOfGodDistance();
float AngelOfBooksDistance();

}  // namespace zb::power_up
