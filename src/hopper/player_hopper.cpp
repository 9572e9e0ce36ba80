/*
 * Runs the base body's Awake first, then publishes this object under its own type too.
 */
#include "hopper/player_hopper.hpp"

#include "platform/registry.hpp"

namespace zb {

void PlayerHopper::Awake() {
    Player::Awake();
    Instance = this;
}

ZB_COMPONENT(PlayerHopper, f.inherits<Player>());

}  // namespace zb
