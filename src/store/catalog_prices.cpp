#include "store/catalog_prices.hpp"

#include "store/store_prices.hpp"

namespace zb::store {

std::vector<std::pair<std::string, int>> CatalogPrices(const StorePrices& p) {
    std::vector<std::pair<std::string, int>> items = {
        {"EndlessModeOpen", p.priceBuyEndlessMode},
        {"PunchUnlock", p.priceUnlockPunch},
        {"KickUnlock", p.priceUnlockKick},
        {"MegaPunchUnlock", p.priceUnlockMegaPunch},
        {"MessiahChanceInBox", p.priceMessiahChanceInBox}};
    // Level N of an upgrade is bought at level N - 1, for the table's entry there; the lives
    // start at 1, so their first item is the second life.
    struct Levelled {
        const char* name;
        const std::vector<int>& table;
        int first, last;
    };
    const Levelled levelled[] = {{"MessiahDuration", p.priceMessiahDuration, 1, 5},
                                 {"MagnetDuration", p.priceMagnetDuration, 1, 5},
                                 {"HandOfGodDuration", p.priceHandOfGodDuration, 1, 5},
                                 {"BoxAppearanceDuration", p.priceBoxAppearanceDuration, 1, 5},
                                 {"TotalLives", p.priceTotalLives, 2, 3}};
    for (const Levelled& l : levelled)
        for (int n = l.first; n <= l.last; ++n)
            items.emplace_back(l.name + std::to_string(n), StorePrices::At(l.table, n - 1));
    return items;
}

}  // namespace zb::store
