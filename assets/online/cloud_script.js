// Zolbar's title code, run by the online service for a signed-in player. Upload this file as the
// title's cloud script revision and make it live; the game calls grantUpgrades through
// Client/ExecuteCloudScript, so it needs no secret key. The backend in server/ answers the same
// call with the same rules (server/cloud_script.cpp); a test runs this file against both.

var MAX_GRANT_IDS = 64;
var LAST_STORY_LEVEL = 30;
var STORY_END_ITEM = "EndlessModeOpen";

// "current_level" says the story has been played to its end, which opens the endless mode
// without payment.
function storyEnded(data) {
    var level = data && data.current_level;
    if (!level || typeof level.Value !== "string" || !/^[0-9]+$/.test(level.Value)) return false;
    return Number(level.Value) >= LAST_STORY_LEVEL;
}

// "MagnetDuration3" needs "MagnetDuration2" owned first, when the catalogue has it.
function lowerLevel(id, prices) {
    var m = /^(.*\D)(\d+)$/.exec(id);
    if (!m || m[2].length > 9) return null;
    var n = Number(m[2]);
    if (n < 1) return null;
    var lower = m[1] + String(n - 1);
    return Object.prototype.hasOwnProperty.call(prices, lower) ? lower : null;
}

// Grants the upgrades a device holds and the account lacks. Each is paid for from the account's
// books at its catalogue price, in the order asked, while the books last; the level below must be
// owned or granted first; the endless mode is free once the story has ended.
handlers.grantUpgrades = function (args, context) {
    var ids = args && args.ItemIds;
    var valid = Array.isArray(ids) && ids.length <= MAX_GRANT_IDS;
    if (valid) {
        for (var i = 0; i < ids.length; i++) valid = valid && typeof ids[i] === "string";
    }
    if (!valid) throw new Error("ItemIds must be a list of at most 64 item ids");

    var inventory = server.GetUserInventory({ PlayFabId: currentPlayerId });
    var owned = {};
    inventory.Inventory.forEach(function (item) { owned[item.ItemId] = true; });
    var funds = (inventory.VirtualCurrency && inventory.VirtualCurrency.BK) || 0;
    var prices = {};
    server.GetCatalogItems({}).Catalog.forEach(function (item) {
        var p = item.VirtualCurrencyPrices;
        prices[item.ItemId] = p && Object.prototype.hasOwnProperty.call(p, "BK") ? p.BK : null;
    });
    var storyEnd = storyEnded(
        server.GetUserData({ PlayFabId: currentPlayerId, Keys: ["current_level"] }).Data);

    var spent = 0;
    var results = [];
    var granted = [];
    ids.forEach(function (id) {
        var known = Object.prototype.hasOwnProperty.call(prices, id);
        var lower = known ? lowerLevel(id, prices) : null;
        var reason = "";
        var price = 0;
        if (!known) reason = "ItemNotFound";
        else if (owned[id] === true) reason = "AlreadyOwned";
        else if (lower !== null && owned[lower] !== true) reason = "LowerLevelMissing";
        else if (id === STORY_END_ITEM && storyEnd) price = 0;
        else if (prices[id] === null) reason = "NotForSale";
        else if (prices[id] > funds - spent) reason = "InsufficientFunds";
        else price = prices[id];
        if (reason !== "") {
            results.push({ ItemId: id, Result: false, Reason: reason });
            return;
        }
        spent += price;
        owned[id] = true;
        granted.push(id);
        results.push({ ItemId: id, Result: true, Price: price });
    });
    if (spent > 0) {
        server.SubtractUserVirtualCurrency({ PlayFabId: currentPlayerId, VirtualCurrency: "BK", Amount: spent });
    }
    if (granted.length > 0) server.GrantItemsToUser({ PlayFabId: currentPlayerId, ItemIds: granted });
    return { ItemGrantResults: results, Spent: spent, Balance: funds - spent };
};
