// The online title's catalogue sells the upgrades at the store's prices: a price changed in the
// store's table and not in assets/online/title.json (or the other way round) fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "store/catalog_prices.hpp"
#include "store/store_prices.hpp"

namespace zb {
namespace {

TEST(TitleCatalog, HoldsTheStoresPricesAndNoSceneSetsAnother) {
    std::ifstream in(std::string(ZOLBAR_SOURCE_DIR) + "/assets/online/title.json");
    const auto title = nlohmann::ordered_json::parse(in);
    nlohmann::ordered_json expected = nlohmann::ordered_json::object();
    for (const auto& [id, price] : store::CatalogPrices(StorePrices::Current()))
        expected[id] = price;
    EXPECT_EQ(title["catalog"], expected) << "the catalogue has drifted from the store's prices: "
                                             "run zolbar_title_catalog assets/online/title.json";

    // The catalogue holds one price per item, so a scene's store must ask the same.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(ZOLBAR_SOURCE_DIR) + "/assets/scenes")) {
        std::ifstream scene(entry.path());
        const std::string text((std::istreambuf_iterator<char>(scene)),
                               std::istreambuf_iterator<char>());
        if (text.find("\"StorePrices\"") == std::string::npos) continue;
        const auto j = nlohmann::json::parse(text);
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
            if (node.is_object() && node.value("type", "") == "StorePrices") {
                for (const auto& [field, value] : node.items())
                    EXPECT_NE(field.rfind("price", 0), 0u)
                        << entry.path().filename() << " sets " << field;
            }
            if (node.is_structured())
                for (const auto& child : node) walk(child);
        };
        walk(j);
    }
}

}  // namespace
}  // namespace zb
