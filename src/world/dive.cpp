/*
 * Starts the hero's dive on touch and gives the camera new framing values, which nothing here
 * restores; without a camera he still dives.
 */
#include "world/dive.hpp"

#include "input/game_camera.hpp"
#include "level/player.hpp"
#include "platform/colliders.hpp"
#include "platform/registry.hpp"
#include "world/damage_rule.hpp"

namespace zb {

void Dive::onOverlapBegin(Collider& other) {
    if (!damage::IsHero(other)) return;
    if (Player::Instance) Player::Instance->Dive();
    if (GameCamera::Instance) {
        GameCamera::Instance->cameraPositionX = kCameraX;
        GameCamera::Instance->cameraPositionY = kCameraY;
    }
}

ZB_COMPONENT(Dive, );

}  // namespace zb
