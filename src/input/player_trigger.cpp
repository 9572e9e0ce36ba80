#include "input/player_trigger.hpp"

#include "platform/collider.hpp"

namespace zb {

void PlayerTrigger::onOverlapBegin(Collider& other) {
    Enter(other.gameObject());
}

void PlayerTrigger::Enter(GameObject& other) {
    if (other.name == "Player") PlayerEntered();
}

}  // namespace zb
