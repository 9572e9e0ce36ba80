/*
 * Passes a purchase on to the PlayFab client when there is one, and otherwise only logs it.
 */
#include "store/store_purchase.hpp"

#include "platform/log.hpp"
#include "platform/playfab_client.hpp"

namespace zb::store {

void SendPurchase(const std::string& itemId, int price) {
    playfab::Client* client = playfab::playFabService();
    if (!client) {
        log::info("Purchase {} for {} books kept on the device only", itemId, price);
        return;
    }
    playfab::PurchaseItemRequest request;
    request.ItemId = itemId;
    request.Price = price;
    request.VirtualCurrency = "BK";
    // Both callbacks are empty, so neither an accepted nor a refused purchase changes anything on
    // the device.
    client->PurchaseItem(request, [](const playfab::PurchaseItemResult&) {},
                         [](const playfab::PlayFabError&) {});
}

}  // namespace zb::store
