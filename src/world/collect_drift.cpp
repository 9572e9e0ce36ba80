/*
 * Takes one smoothing step toward a target recomputed from the hero's current position; the caller
 * keeps the velocity, so each item needs its own.
 */
#include "world/collect_drift.hpp"

#include "level/player.hpp"
#include "platform/engine.hpp"

namespace zb::collect {

void DriftTowardAngel(Transform& item, Vec3& velocity, float smoothTime) {
    if (!Player::Instance) return;
    const Vec3 h = Player::Instance->transform().position();
    const Vec3 target{h.x + kDriftOffset.x, h.y + kDriftOffset.y, 0};
    item.setPosition(smoothTowards(item.position(), target, velocity, smoothTime, time().delta));
}

}  // namespace zb::collect
