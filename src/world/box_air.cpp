/*
 * Ties the shared box to the hero's PlayerKick flag; without a Player it reports false.
 */
#include "world/box_air.hpp"

#include "level/player.hpp"

namespace zb {

bool BoxAir::moveUnderWay() const {
    return Player::Instance && Player::Instance->PlayerKick;
}

ZB_COMPONENT(BoxAir, describePowerUpBox(f))

}  // namespace zb
