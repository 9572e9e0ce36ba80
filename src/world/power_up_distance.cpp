#include "world/power_up_distance.hpp"

#include <algorithm>

#include "data/store_data.hpp"
#include "level/manager.hpp"

namespace zb::power_up {

namespace {

bool endless() {
    return Manager::Instance && Manager::Instance->endless;
}

float fromTable(const std::array<int, 6>& table, int level) {
    return static_cast<float>(table[static_cast<size_t>(std::clamp(level, 0, 5))]);
}

}  // namespace

float HandOfGodDistance() {
    if (!endless()) return distanceRegularHandOfGod;
    return fromTable(distanceEndlessHandOfGod,
                     StoreData::Instance ? StoreData::Instance->HandOfGodDuration() : 0);
}

float AngelOfBooksDistance() {
    if (!endless()) return distanceRegularMagnet;
    return fromTable(distanceEndlessMagnet,
                     StoreData::Instance ? StoreData::Instance->MagnetDuration() : 0);
}

}  // namespace zb::power_up
