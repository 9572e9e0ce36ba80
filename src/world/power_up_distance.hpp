// How far the Hand of God carries, the Angel of Books flies and the Messiah rides: fixed in
// story levels, bought in steps for the endless mode. The values are the price table's
// (StorePrices), but for a story level's Messiah ride, which is the scene's.
#pragma once

namespace zb::power_up {

// The distance for this level: the story value, or in the endless mode (the level manager's
// `endless`) the entry for the bought level, clamped into the table.
float HandOfGodDistance();
float AngelOfBooksDistance();
// `sceneLength` (the scene's messiahEndDistance) in a story level; in the endless mode the
// table's entry for the bought Messiah duration, which the store sells.
float MessiahDistance(float sceneLength);

}  // namespace zb::power_up
