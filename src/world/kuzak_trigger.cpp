/*
 * Hands the hero's ground slam on to the Cossack's script. onFirstFrame finds that script by going
 * up to the parent and down to its child "Kuzak"; if either is absent, overlaps are ignored.
 */
#include "world/kuzak_trigger.hpp"

#include "level/player.hpp"
#include "level/player_controller.hpp"
#include "platform/colliders.hpp"
#include "platform/registry.hpp"
#include "world/kuzak.hpp"

namespace zb {

void KuzakTrigger::onFirstFrame() {
    Object* root = object().parent();
    Kuzak = root;
    Transform* child = root ? root->transform.find("Kuzak") : nullptr;
    // The zb:: is needed because the member Kuzak hides the class name here.
    KuzakScript = child ? child->object().component<zb::Kuzak>() : nullptr;
}

void KuzakTrigger::onOverlapBegin(Collider& other) {
    if (other.object().name != "Player" || !KuzakScript) return;
    const PlayerController* pc = PlayerController::Instance.get();
    const Player* body = Player::Instance.get();
    // Only a slam coming down: a hero rising through the zone does nothing.
    if (pc && body && !pc->jumpDirection && body->BoxGroundPunchToFloor)
        KuzakScript->KuzakGotHitFromPunchFn();
}

ZB_COMPONENT(KuzakTrigger)

}  // namespace zb
