// The upgrades' prices as the online title's catalogue lists them, taken from the store's own
// price table: the shipped catalogue (assets/online/title.json) is written from this by
// zolbar_title_catalog, and a test holds the two together.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zb {

class StorePrices;

namespace store {

// Every upgrade item id with its price in books, in the catalogue's order.
std::vector<std::pair<std::string, int>> CatalogPrices(const StorePrices& prices);

}  // namespace store
}  // namespace zb
