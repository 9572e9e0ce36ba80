/*
 * Works out how far each power-up lasts. A story level gets a fixed price-table value, or the
 * scene's own length for the Messiah, and the endless mode looks up a table entry by the bought
 * level. The mode is read from the level manager at each call, so no result is cached here.
 */
#include "world/power_up_distance.hpp"

#include "data/store_data.hpp"
#include "level/manager.hpp"
#include "store/store_prices.hpp"

namespace zb::power_up {

namespace {

bool endless() {
    // Without a level manager the level counts as a story level.
    return Manager::Instance && Manager::Instance->endless;
}

}  // namespace

float HandOfGodDistance() {
    const StorePrices& prices = StorePrices::Current();
    if (!endless()) return static_cast<float>(prices.distanceRegularHandOfGod);
    // Without StoreData the level is 0, the same entry as for a player who has bought nothing.
    return static_cast<float>(StorePrices::At(
        prices.distanceEndlessHandOfGod, StoreData::Instance ? StoreData::Instance->HandOfGodDuration() : 0));
}

float AngelOfBooksDistance() {
    const StorePrices& prices = StorePrices::Current();
    if (!endless()) return static_cast<float>(prices.distanceRegularMagnet);
    return static_cast<float>(StorePrices::At(
        prices.distanceEndlessMagnet, StoreData::Instance ? StoreData::Instance->MagnetDuration() : 0));
}

float MessiahDistance(float sceneLength) {
    // Returned unchanged, so a caller may store the result over its own argument and call again.
    if (!endless()) return sceneLength;
    return static_cast<float>(StorePrices::At(StorePrices::Current().distanceEndlessMessiah,
                                              StoreData::Instance ? StoreData::Instance->MessiahDuration() : 0));
}

}  // namespace zb::power_up
