#include "input/player_trigger.hpp"

namespace zb {

void PlayerTrigger::OnTriggerEnter(Collider&) {}

void PlayerTrigger::Enter(GameObject& other) {
    if (other.name == "Player") PlayerEntered();
}

}  // namespace zb
