// What the pipes and the spikes of a tap-to-fly level share: the living hero who touches one
// dies at once.
#pragma once

namespace zb {

class Collider;

namespace hopper {

// Kills the hero if `other` is his collider and he is alive; true when it did.
bool KillHeroOnTouch(const Collider& other);

}  // namespace hopper
}  // namespace zb
