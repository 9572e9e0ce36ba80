/*
 * Hands three animation events straight on to the hero body's methods of the same names;
 * Player::Instance must exist when an event arrives.
 */
#include "world/messiah_animation.hpp"

#include "level/player.hpp"
#include "platform/registry.hpp"

namespace zb {

void MessiahAnimation::RunCompleteDelegate() {
    Player::Instance->RunCompleteDelegate();
}

void MessiahAnimation::FallToGroundCompleteDelegate() {
    Player::Instance->FallToGroundCompleteDelegate();
}

void MessiahAnimation::BounceHoldDelegate() {
    Player::Instance->BounceHoldDelegate();
}

// Events reach these methods through the registered strings, so a renamed method must keep its
// string.
ZB_COMPONENT(MessiahAnimation,
             f.message("RunCompleteDelegate", &MessiahAnimation::RunCompleteDelegate)
                 .message("FallToGroundCompleteDelegate",
                          &MessiahAnimation::FallToGroundCompleteDelegate)
                 .message("BounceHoldDelegate", &MessiahAnimation::BounceHoldDelegate));

}  // namespace zb
