/*
 * Answers the economy calls from the currency and inventory tables and the catalogue in the
 * configuration. A balance change reads the old amount, checks it and writes the new total, so no
 * other change to that balance may come between the read and the write. Purchases charge the
 * player and then add an inventory row with its price; the title's grants add rows without one;
 * the relayed grant hands its ids to the cloud script function and reshapes the result.
 */
#include "economy.hpp"

#include <algorithm>
#include <limits>

#include "api_error.hpp"
#include "cloud_script.hpp"
#include "password.hpp"
#include "request.hpp"
#include "sqlite_db.hpp"

namespace zb::server {

using nlohmann::json;

std::int64_t balance(Db& db, const std::string& player, const std::string& code) {
    auto q = db.prepare("SELECT amount FROM currency WHERE player = ?1 AND code = ?2");
    q.bind(1, player).bind(2, code);
    // A player with no row for a currency has a balance of zero.
    return q.step() ? q.integer(0) : 0;
}

std::optional<int> catalogPrice(const BackendConfig& config, const std::string& item) {
    auto it = config.catalog.find(item);
    // Unknown and unpriced items both come back empty, so a caller that must tell them apart looks
    // in the catalogue itself, as purchaseItem does.
    return it == config.catalog.end() ? std::nullopt : it->second;
}

namespace {

// Takes the new total, not a difference.
void setBalance(Db& db, const std::string& player, const std::string& code, std::int64_t amount) {
    db.prepare("INSERT OR REPLACE INTO currency (player, code, amount) VALUES (?1, ?2, ?3)")
        .bind(1, player)
        .bind(2, code)
        .bind(3, amount)
        .run();
}

// Reads columns by position: item, instance, catalogue, price, created. The SELECT in
// getUserInventory must keep that order.
json inventoryItem(const Stmt& q) {
    json item = {{"ItemId", q.text(0)},
                 {"ItemInstanceId", q.text(1)},
                 {"CatalogVersion", q.text(2)},
                 {"PurchaseDate", isoTime(q.integer(4))}};
    // Granted items are stored with a null price and so show no UnitPrice.
    if (!q.isNull(3)) {
        item["UnitPrice"] = q.integer(3);
        item["UnitCurrency"] = "BK";
    }
    return item;
}

std::string currencyCode(const json& r, const BackendConfig& c) {
    std::string code = member::text(r, "VirtualCurrency");
    // Refuses codes that are not configured, so that no balance is kept in a currency
    // getUserInventory would not list.
    if (std::find(c.currencies.begin(), c.currencies.end(), code) == c.currencies.end())
        throw errors::invalidParams("no virtual currency " + code);
    return code;
}

json grantItem(CallContext& ctx, const std::string& player, const std::string& item,
               std::optional<std::int64_t> price) {
    std::string instance = randomHex(8);
    std::transform(instance.begin(), instance.end(), instance.begin(), ::toupper);
    auto ins = ctx.db.prepare(
        "INSERT INTO inventory (instance, player, item, catalog, price, created) VALUES (?1, ?2, "
        "?3, ?4, ?5, ?6)");
    ins.bind(1, instance)
        .bind(2, player)
        .bind(3, item)
        .bind(4, ctx.config.catalogVersion)
        .bind(6, now());
    // A null marks an item that was not bought. The reply built here carries no price;
    // purchaseItem adds its own.
    if (price)
        ins.bind(5, *price);
    else
        ins.bindNull(5);
    ins.run();
    return {{"ItemId", item},
            {"ItemInstanceId", instance},
            {"CatalogVersion", ctx.config.catalogVersion}};
}

json currencyChange(CallContext& ctx, const std::string& code, std::int64_t before,
                    std::int64_t after) {
    setBalance(ctx.db, ctx.player, code, after);
    // BalanceChange is what really changed, which can be less than was asked when
    // addUserVirtualCurrency hits its cap.
    return {{"Balance", after},
            {"BalanceChange", after - before},
            {"PlayFabId", ctx.player},
            {"VirtualCurrency", code}};
}

}  // namespace

json getCatalogItems(const json& r, CallContext& ctx) {
    std::string version = member::text(r, "CatalogVersion", false);
    json items = json::array();
    // Another catalogue version gives an empty list, not an error.
    if (!version.empty() && version != ctx.config.catalogVersion) return {{"Catalog", items}};
    for (const auto& [id, price] : ctx.config.catalog) {
        json item = {
            {"ItemId", id}, {"CatalogVersion", ctx.config.catalogVersion}, {"DisplayName", id}};
        // Left out for an item without a price; grantUpgrades takes the missing member as not for
        // sale.
        if (price) item["VirtualCurrencyPrices"] = {{"BK", *price}};
        items.push_back(item);
    }
    return {{"Catalog", items}};
}

json getUserInventory(const json&, CallContext& ctx) {
    json inventory = json::array();
    auto q = ctx.db.prepare(
        "SELECT item, instance, catalog, price, created FROM inventory WHERE player = ?1 ORDER BY "
        "rowid");
    q.bind(1, ctx.player);
    while (q.step()) inventory.push_back(inventoryItem(q));
    json currency = json::object();
    // Goes by the configured currencies, not the table's rows, so a player without money still
    // sees each of them at 0.
    for (const auto& code : ctx.config.currencies)
        currency[code] = balance(ctx.db, ctx.player, code);
    return {{"Inventory", inventory},
            {"VirtualCurrency", currency},
            {"VirtualCurrencyRechargeTimes", json::object()}};
}

json addUserVirtualCurrency(const json& r, CallContext& ctx) {
    // Server calls may add currency in any case, client calls when the configuration lets them.
    if (!ctx.server && !ctx.config.clientAddsCurrency) throw errors::apiNotEnabled();
    std::string code = currencyCode(r, ctx.config);
    std::int32_t amount = member::int32(r, "Amount");
    // A negative amount would turn an addition into a withdrawal that skips the funds check.
    if (amount < 0) throw errors::invalidParams("Amount must not be negative");
    std::int64_t before = balance(ctx.db, ctx.player, code);
    // The sum is made in 64 bits and then capped at 2147483647: adding 100 to 2147483640 stores
    // the cap and reports a change of 7.
    return currencyChange(
        ctx, code, before,
        std::min<std::int64_t>(before + amount, std::numeric_limits<std::int32_t>::max()));
}

json subtractUserVirtualCurrency(const json& r, CallContext& ctx) {
    std::string code = currencyCode(r, ctx.config);
    std::int32_t amount = member::int32(r, "Amount");
    // Subtracting a negative amount would add money.
    if (amount < 0) throw errors::invalidParams("Amount must not be negative");
    std::int64_t before = balance(ctx.db, ctx.player, code);
    // Spending the exact balance is allowed and leaves 0; a larger amount is refused whole, not
    // cut down to what is there.
    if (before < amount) throw errors::insufficientFunds();
    return currencyChange(ctx, code, before, before - amount);
}

json purchaseItem(const json& r, CallContext& ctx) {
    std::string item = member::text(r, "ItemId");
    std::int32_t price = member::int32(r, "Price");
    std::string code = currencyCode(r, ctx.config);
    std::string catalog = member::text(r, "CatalogVersion", false);
    if (!catalog.empty() && catalog != ctx.config.catalogVersion) throw errors::itemNotFound(item);
    if (!ctx.config.catalog.count(item)) throw errors::itemNotFound(item);
    // An item with no price in the catalogue is not for sale at any price.
    std::optional<int> listed = catalogPrice(ctx.config, item);
    // The caller sends the price it expects to pay. If the catalogue says 300 and the request 250,
    // the purchase fails instead of charging a sum the player did not see.
    if (!listed || *listed != price) throw errors::wrongPrice();
    std::int64_t funds = balance(ctx.db, ctx.player, code);
    if (funds < price) throw errors::insufficientFunds();
    // All the checks stand above this first write, so a refused purchase changes neither money nor
    // items.
    setBalance(ctx.db, ctx.player, code, funds - price);
    json bought = grantItem(ctx, ctx.player, item, price);
    bought["UnitPrice"] = price;
    bought["UnitCurrency"] = code;
    return {{"Items", json::array({bought})}};
}

// The title's own grant: whatever the catalogue holds, free, as its tools decide.
json grantItemsToUser(const json& r, CallContext& ctx) {
    json results = json::array();
    // Each entry of the list adds a row, so an id given twice is granted twice. An unknown id gets
    // Result false and the rest still go through.
    for (const auto& item : member::texts(r, "ItemIds", true)) {
        if (!ctx.config.catalog.count(item)) {
            results.push_back({{"PlayFabId", ctx.player}, {"ItemId", item}, {"Result", false}});
            continue;
        }
        json granted = grantItem(ctx, ctx.player, item, std::nullopt);
        granted["PlayFabId"] = ctx.player;
        granted["Result"] = true;
        results.push_back(granted);
    }
    return {{"ItemGrantResults", results}};
}

// The grant of an older game build that holds no secret key: only ever to the caller, and by
// the rules of the title's own grant function (paid for from the account, or free by the story).
json relayGrantItemsToUser(const json& r, CallContext& ctx) {
    // The run below works for ctx.player whatever the request names, so a request naming someone
    // else is refused rather than granted to the wrong account.
    if (member::text(r, "PlayFabId") != ctx.player) throw errors::notAuthenticated();
    json args = {{"ItemIds", member::texts(r, "ItemIds", true)}};
    CloudRun run = runTitleFunction(ctx, "grantUpgrades", args);
    // Past this check the function has returned normally, so ItemGrantResults is there for at().
    if (!run.error.empty()) throw errors::invalidParams(run.error);
    json results = json::array();
    // Copied because the player's id is added to each entry. Refused ids keep their Result false
    // and Reason; Spent and Balance are not passed on.
    for (json g : run.result.at("ItemGrantResults")) {
        g["PlayFabId"] = ctx.player;
        results.push_back(g);
    }
    return {{"ItemGrantResults", results}};
}

}  // namespace zb::server
