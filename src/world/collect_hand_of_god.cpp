/*
 * Runs the shared power-up step first, then has SpecialItems begin the hand if there is one.
 */
#include "world/collect_hand_of_god.hpp"

#include "world/special_items.hpp"

namespace zb {

void CollectHandOfGod::taken() {
    powerUpTaken();
    if (SpecialItems::Instance) SpecialItems::Instance->BeginHandOfGod();
}

ZB_COMPONENT(CollectHandOfGod, describeThrownPickup(f);
             f.field("PickupEffect", &CollectHandOfGod::PickupEffect))

}  // namespace zb
