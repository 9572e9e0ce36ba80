/*
 * Starts the swing clip once when the hero comes near, and on his touch plays the fall clip and
 * pays the score if he is attacking. The hero's state is read at the moment the overlap begins, so
 * a touch without an attack changes nothing here.
 */
#include "world/kuzak_pendulum.hpp"

#include "level/player.hpp"
#include "level/player_controller.hpp"
#include "level/score.hpp"
#include "platform/animator.hpp"
#include "platform/colliders.hpp"
#include "platform/registry.hpp"

namespace zb {

void KuzakPendulum::onFirstFrame() {
    KuzakAnimation = component<Animator>();
    if (!KuzakAnimation) KuzakAnimation = object().componentBelow<Animator>();
    KuzakPlay = false;
}

void KuzakPendulum::onFrame() {
    const PlayerController* pc = PlayerController::Instance.get();
    if (!pc || pc->pause) return;
    distnceToPlayer = transform().position() - pc->transform().position();
    // The offset is signed, so 849 starts the swing and so does a hero already past; KuzakPlay
    // keeps the clip from restarting on later frames.
    if (!KuzakPlay && distnceToPlayer.x < kStartDistance) {
        KuzakPlay = true;
        if (KuzakAnimation) KuzakAnimation->Play("Kuzak3Pendolum");
    }
}

void KuzakPendulum::onOverlapBegin(Collider& other) {
    if (other.object().name != "Player") return;
    const PlayerController* pc = PlayerController::Instance.get();
    const Player* body = Player::Instance.get();
    if (!pc) return;
    // Mode 1 counts as an attack by itself. Kick and slam are read from Player and count as absent
    // without it.
    const bool attacking = pc->PlayerHit || pc->PlayerMode == 1 ||
                           (body && (body->PlayerKick || body->BoxGroundPunchToFloor));
    if (!attacking) return;
    if (KuzakAnimation) KuzakAnimation->Play("KuzakPendolumDead");
    if (Score::Instance) {
        const Vec3 p = transform().position();
        Score::Instance->Collect("Score50", p.x + 100, p.y + 40, transform().rotation());
    }
}

ZB_COMPONENT(KuzakPendulum)

}  // namespace zb
