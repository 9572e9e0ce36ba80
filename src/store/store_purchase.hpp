// The one way a purchase with books reaches the online account: a PurchaseItem in "BK", sent
// and never awaited. A failed or refused request leaves the local purchase in place; the
// account is reconciled at the next sync.
#pragma once

#include <string>

namespace zb::store {

void SendPurchase(const std::string& itemId, int price);

}  // namespace zb::store
