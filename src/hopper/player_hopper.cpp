/*
 * Lets the shared body set itself up, then publishes the hopper instance.
 */
#include "hopper/player_hopper.hpp"

#include "platform/registry.hpp"

namespace zb {

void PlayerHopper::onCreate() {
    Player::onCreate();
    Instance = this;
}

ZB_COMPONENT(PlayerHopper, f.inherits<Player>());

}  // namespace zb
