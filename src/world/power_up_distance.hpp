// How far the Hand of God carries and the Angel of Books flies: fixed in story levels, bought in
// steps for the endless mode. The values are the price table's (StorePrices).
#pragma once

namespace zb::power_up {

// The distance for this level: the story value, or in the endless mode (the level manager's
// `endless`) the entry for the bought level, clamped into the table.
float HandOfGodDistance();
float AngelOfBooksDistance();

}  // namespace zb::power_up
