/*
 * Takes the object behind an overlapping collider and calls the subclass's PlayerEntered if its
 * name matches.
 */
#include "input/player_trigger.hpp"

#include "platform/collider.hpp"

namespace zb {

void PlayerTrigger::onOverlapBegin(Collider& other) {
    Enter(other.object());
}

void PlayerTrigger::Enter(Object& other) {
    if (other.name == "Player") PlayerEntered();
}

}  // namespace zb
