// The upgrades as items of the online account: which item ids a device's upgrades amount to,
// and how owned ids raise them. Shared by the account sync and the store's purchases.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zb {

class StoreData;

namespace upgrades {

// Raises every upgrade the owned ids stand for; never lowers one. Unknown ids are ignored.
void RaiseFromInventory(StoreData& store, const std::vector<std::string>& owned);
// The ids the device's upgrades stand for that `owned` lacks, in the grant's order: the flags,
// then the levels of Messiah, magnet, boxes and hand in increasing number, then the lives.
std::vector<std::string> MissingItems(const StoreData& store, const std::vector<std::string>& owned);
// The number of leading story levels unlocked on the device: at least 1, at most 30.
int LeadingUnlockedLevels();
// "7" → 7 (at most 30); empty when the text is not a decimal integer.
std::optional<int> ParseCurrentLevel(const std::string& text);

}  // namespace upgrades
}  // namespace zb
