// The title's economy: its catalogue, the players' virtual currencies and inventories, purchases
// and grants, as the service's Client and Server calls answer them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "accounts.hpp"

namespace zb::server {

std::int64_t balance(Db& db, const std::string& player, const std::string& code);
// The catalogue's price of an item in books; empty when the item has none (it cannot be bought).
std::optional<int> catalogPrice(const BackendConfig& config, const std::string& item);

// The calls.
nlohmann::json getCatalogItems(const nlohmann::json& r, CallContext& ctx);
nlohmann::json getUserInventory(const nlohmann::json& r, CallContext& ctx);
nlohmann::json addUserVirtualCurrency(const nlohmann::json& r, CallContext& ctx);
nlohmann::json subtractUserVirtualCurrency(const nlohmann::json& r, CallContext& ctx);
nlohmann::json purchaseItem(const nlohmann::json& r, CallContext& ctx);
nlohmann::json grantItemsToUser(const nlohmann::json& r, CallContext& ctx);
nlohmann::json relayGrantItemsToUser(const nlohmann::json& r, CallContext& ctx);
}  // namespace zb::server
