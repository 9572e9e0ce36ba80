/*
 * Ties the shared box to the hero's BoxGroundPunchToFloor flag; without a Player it reports false.
 */
#include "world/box_ground.hpp"

#include "level/player.hpp"

namespace zb {

bool BoxGround::moveUnderWay() const {
    return Player::Instance && Player::Instance->BoxGroundPunchToFloor;
}

ZB_COMPONENT(BoxGround, describePowerUpBox(f))

}  // namespace zb
