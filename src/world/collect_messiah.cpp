#include "world/collect_messiah.hpp"

#include "level/player_controller.hpp"
#include "world/special_items.hpp"

namespace zb {

void CollectMessiah::taken() {
    powerUpTaken();
    if (!SpecialItems::Instance) return;
    // A sliding hero cannot mount the donkey: the ride starts when the slide ends.
    if (PlayerController::Instance && PlayerController::Instance->playerIsSlide)
        SpecialItems::Instance->playerIsSlideCollectedMessiah = true;
    else
        SpecialItems::Instance->BeginMessiahMode();
}

ZB_COMPONENT(CollectMessiah, describeThrownPickup(f);
             f.field("PickupEffect", &CollectMessiah::PickupEffect))

}  // namespace zb
