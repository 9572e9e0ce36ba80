// The drift step shared by the pickups: where the Angel of Books draws them, one smooth-damp step
// at a time.
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"

namespace zb::collect {

// Offset of the drift target from the hero; the angel hovers at (260, 170), so a drifting item
// crosses it on its way.
inline constexpr Vec3 kDriftOffset{310, 240, 0};

// Moves `item` one smooth-damp step toward the hero's position plus the offset (depth 0).
// Does nothing when the level has no hero body.
void DriftTowardAngel(Transform& item, Vec3& velocity, float smoothTime);

}  // namespace zb::collect
