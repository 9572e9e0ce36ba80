/*
 * Translates between StoreData's fields and the account's item ids, and reads level progress as a
 * single number. A flag is one item, while a level is a run of numbered items, one for each step
 * reached. The two tables drive both directions, so a new upgrade needs only a table row here.
 * RaiseFromInventory should run before MissingItems: an account holding only "MagnetDuration3"
 * lifts the store to 3, and then items 1 and 2 show up as missing.
 */
#include "data/upgrade_items.hpp"

#include <algorithm>
#include <charconv>

#include "data/level_progress.hpp"
#include "data/store_data.hpp"

namespace zb::upgrades {

namespace {

struct Flag {
    const char* id;
    bool StoreData::*field;
};
const Flag kFlags[] = {{"EndlessModeOpen", &StoreData::_endlessModeOpen},
                       {"PunchUnlock", &StoreData::_punchUnlock},
                       {"KickUnlock", &StoreData::_kickUnlock},
                       {"MegaPunchUnlock", &StoreData::_megaPunchUnlock},
                       {"MessiahChanceInBox", &StoreData::_messiahChanceInBox}};

struct Levelled {
    const char* name;
    int StoreData::*field;
    // TotalLives starts at 2 because the first life is the default and has no item.
    int first, last;  // the numbered ids that exist
};
// In the order the grant lists them.
const Levelled kLevelled[] = {{"MessiahDuration", &StoreData::_messiahDuration, 1, 5},
                              {"MagnetDuration", &StoreData::_magnetDuration, 1, 5},
                              {"BoxAppearanceDuration", &StoreData::_boxAppearanceDuration, 1, 5},
                              {"HandOfGodDuration", &StoreData::_handOfGodDuration, 1, 5},
                              {"TotalLives", &StoreData::_totalLives, 2, 3}};

bool owns(const std::vector<std::string>& owned, const std::string& id) {
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

}  // namespace

// Only raises: an item the account lacks never clears a flag or lowers a level.
void RaiseFromInventory(StoreData& store, const std::vector<std::string>& owned) {
    for (const std::string& id : owned) {
        for (const Flag& f : kFlags)
            if (id == f.id) store.*f.field = true;
        for (const Levelled& l : kLevelled) {
            const std::string name = l.name;
            // The id must be longer than the name, so that at least one character is left to parse
            // as the number.
            if (id.size() <= name.size() || id.compare(0, name.size(), name) != 0) continue;
            int n = 0;
            const char* first = id.data() + name.size();
            const char* last = id.data() + id.size();
            auto [end, ec] = std::from_chars(first, last, n);
            // The number must use up the rest of the id and lie in range: "MagnetDuration3" gives
            // 3, while "MagnetDuration3x" and "MagnetDuration9" are ignored.
            if (ec != std::errc() || end != last || n < l.first || n > l.last) continue;
            store.*l.field = std::max(store.*l.field, n);
        }
    }
}

std::vector<std::string> MissingItems(const StoreData& store, const std::vector<std::string>& owned) {
    std::vector<std::string> missing;
    for (const Flag& f : kFlags)
        if (store.*f.field && !owns(owned, f.id)) missing.push_back(f.id);
    // With _totalLives at 3 and nothing owned this adds "TotalLives2" and "TotalLives3"; at 1 the
    // loop does not run.
    for (const Levelled& l : kLevelled)
        for (int n = l.first; n <= std::min(l.last, store.*l.field); ++n) {
            std::string id = l.name + std::to_string(n);
            if (!owns(owned, id)) missing.push_back(id);
        }
    return missing;
}

// Counts up to the first locked level, so with 1, 2, 3 and 5 unlocked the result is 3. With none
// unlocked it is still 1.
int LeadingUnlockedLevels() {
    int n = 0;
    while (n < 30 && progress::LevelUnlocked(n + 1)) ++n;
    return std::max(n, 1);
}

std::optional<int> ParseCurrentLevel(const std::string& text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number: "12" gives 12 and "12a" gives no value. Larger numbers are
    // cut to 30, so "45" gives 30.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return std::min(v, 30);
}

}  // namespace zb::upgrades
