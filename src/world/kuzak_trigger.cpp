#include "world/kuzak_trigger.hpp"

#include "level/player.hpp"
#include "level/player_controller.hpp"
#include "platform/colliders.hpp"
#include "platform/registry.hpp"
#include "world/kuzak.hpp"

namespace zb {

void KuzakTrigger::onFirstFrame() {
    GameObject* root = gameObject().parent();
    Kuzak = root;
    Transform* child = root ? root->transform.Find("Kuzak") : nullptr;
    KuzakScript = child ? child->gameObject().GetComponent<zb::Kuzak>() : nullptr;
}

void KuzakTrigger::onOverlapBegin(Collider& other) {
    if (other.gameObject().name != "Player" || !KuzakScript) return;
    const PlayerController* pc = PlayerController::Instance.get();
    const Player* body = Player::Instance.get();
    // Only a slam coming down: a hero rising through the zone does nothing.
    if (pc && body && !pc->jumpDirection && body->BoxGroundPunchToFloor)
        KuzakScript->KuzakGotHitFromPunchFn();
}

ZB_COMPONENT(KuzakTrigger)

}  // namespace zb
