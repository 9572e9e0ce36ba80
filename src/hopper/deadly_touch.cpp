/*
 * Turns a touch into a single death: PlayerDead clears playerAlive, so further contacts fail the
 * check, and the faith bar then loses its one life.
 */
#include "hopper/deadly_touch.hpp"

#include "hopper/player_controller_hopper.hpp"
#include "hopper/score_hopper.hpp"
#include "platform/colliders.hpp"

namespace zb::hopper {

bool KillHeroOnTouch(const Collider& other) {
    if (other.object().name != "Player") return false;
    PlayerControllerHopper* hero = PlayerControllerHopper::Instance.get();
    if (!hero || !hero->playerAlive) return false;
    hero->PlayerDead();
    if (ScoreHopper::Instance) ScoreHopper::Instance->ChangeFaithBar(-1);
    return true;
}

}  // namespace zb::hopper
