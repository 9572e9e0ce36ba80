// Writes the upgrades' prices into the online title's catalogue, from the store's price table:
//   zolbar_title_catalog assets/online/title.json
// Every other member of the file is kept as it is.
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "store/catalog_prices.hpp"
#include "store/store_prices.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zolbar_title_catalog TITLE_JSON\n";
        return 2;
    }
    nlohmann::ordered_json title;
    {
        std::ifstream in(argv[1]);
        if (!in) {
            std::cerr << "zolbar_title_catalog: cannot read " << argv[1] << "\n";
            return 1;
        }
        title = nlohmann::ordered_json::parse(in, nullptr, false);
        if (!title.is_object()) {
            std::cerr << "zolbar_title_catalog: " << argv[1] << " is not one JSON object\n";
            return 1;
        }
    }
    nlohmann::ordered_json catalog = nlohmann::ordered_json::object();
    for (const auto& [id, price] : zb::store::CatalogPrices(zb::StorePrices::Current()))
        catalog[id] = price;
    title["catalog"] = catalog;
    std::ofstream out(argv[1]);
    out << title.dump(1) << "\n";
    return out ? 0 : 1;
}
