/*
 * Lets the store code read prices, texts and distances the same way whether or not the scene
 * carries its own table. Current picks the source and At turns an owned level into an entry;
 * BuyFromStore::Price combines the two for its levelled rows. The registration at the end exposes
 * the values by name.
 */
#include "store/store_prices.hpp"

#include <algorithm>

#include "platform/registry.hpp"

namespace zb {

// The fallback is built on first need and kept until the program ends, so the returned reference
// stays valid. Building it does not set Instance, which happens in onCreate, so a scene table
// created later still takes precedence.
const StorePrices& StorePrices::Current() {
    if (StorePrices::Instance) return *StorePrices::Instance;
    static const StorePrices defaults;
    return defaults;
}

int StorePrices::At(const std::vector<int>& table, int level) {
    // Has to come before the clamp, whose upper bound would be -1 for an empty table, below its
    // lower bound of 0. With five entries, level 7 reads index 4 and level -2 reads index 0.
    if (table.empty()) return 0;
    return table[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(table.size()) - 1))];
}

// textOpenLevel and textEndlessOpen spell out their amounts instead of using "%b", so overriding
// those prices means overriding the texts too.
ZB_COMPONENT(StorePrices,
             f.field("priceOpenLevel", &StorePrices::priceOpenLevel)
                 .field("priceBuyEndlessMode", &StorePrices::priceBuyEndlessMode)
                 .field("priceUnlockPunch", &StorePrices::priceUnlockPunch)
                 .field("priceUnlockMegaPunch", &StorePrices::priceUnlockMegaPunch)
                 .field("priceUnlockKick", &StorePrices::priceUnlockKick)
                 .field("priceMessiahChanceInBox", &StorePrices::priceMessiahChanceInBox)
                 .field("priceMessiahDuration", &StorePrices::priceMessiahDuration)
                 .field("priceMagnetDuration", &StorePrices::priceMagnetDuration)
                 .field("priceHandOfGodDuration", &StorePrices::priceHandOfGodDuration)
                 .field("priceTotalLives", &StorePrices::priceTotalLives)
                 .field("priceBoxAppearanceDuration", &StorePrices::priceBoxAppearanceDuration)
                 .field("textOpenLevel", &StorePrices::textOpenLevel)
                 .field("textCantBuyItem", &StorePrices::textCantBuyItem)
                 .field("textEndlessOpen", &StorePrices::textEndlessOpen)
                 .field("textAskEndlessModeBody", &StorePrices::textAskEndlessModeBody)
                 .field("textUnlockPunch", &StorePrices::textUnlockPunch)
                 .field("textUnlockMegaPunch", &StorePrices::textUnlockMegaPunch)
                 .field("textUnlockKick", &StorePrices::textUnlockKick)
                 .field("textMessiahChanceInBox", &StorePrices::textMessiahChanceInBox)
                 .field("textMessiahDuration", &StorePrices::textMessiahDuration)
                 .field("textMagnetDuration", &StorePrices::textMagnetDuration)
                 .field("textHandOfGod", &StorePrices::textHandOfGod)
                 .field("textTotalLives", &StorePrices::textTotalLives)
                 .field("textBoxAppearanceDuration", &StorePrices::textBoxAppearanceDuration)
                 .field("distanceEndlessMagnet", &StorePrices::distanceEndlessMagnet)
                 .field("distanceEndlessMessiah", &StorePrices::distanceEndlessMessiah)
                 .field("distanceEndlessHandOfGod", &StorePrices::distanceEndlessHandOfGod)
                 .field("distanceRegularMagnet", &StorePrices::distanceRegularMagnet)
                 .field("distanceRegularHandOfGod", &StorePrices::distanceRegularHandOfGod));

}  // namespace zb
