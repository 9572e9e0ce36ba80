/*
 * Runs the shared power-up step first, then has SpecialItems begin the angel if there is one.
 */
#include "world/collect_angel_of_books.hpp"

#include "world/special_items.hpp"

namespace zb {

void CollectAngelOfBooks::taken() {
    powerUpTaken();
    if (SpecialItems::Instance) SpecialItems::Instance->BeginAngelOfBooks();
}

ZB_COMPONENT(CollectAngelOfBooks, describeThrownPickup(f);
             f.field("PickupEffect", &CollectAngelOfBooks::PickupEffect))

}  // namespace zb
