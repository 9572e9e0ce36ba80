#include "world/cave_in.hpp"

#include "level/player_controller.hpp"
#include "platform/colliders.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"
#include "world/damage_rule.hpp"

namespace zb {

void CaveIn::onFirstFrame() {
    Player = engine().find("Player");
    CaveOut = engine().find("CaveOut");
}

void CaveIn::onOverlapBegin(Collider& other) {
    if (!damage::IsHero(other) || !PlayerController::Instance || !Player || !CaveOut) return;
    PlayerController& pc = *PlayerController::Instance;
    pc.run = false;
    // Off and on again: the mover takes the new place as a jump, not a sweep through the rock.
    Player->setLive(false);
    Player->transform.setPosition(CaveOut->transform.position());
    Player->setLive(true);
    // Switching the hero off ended his controller's timed routines; the one that ends his
    // invulnerability must run again, or he would stay unharmable for the rest of the level.
    if (pc.playerCantDie) pc.startSetPlayerCantDie();
    pc.playerInCave = false;
    startRoutine(RunAgain());
}

Routine CaveIn::RunAgain() {
    co_await wait(kStandTime);
    if (PlayerController* pc = PlayerController::Instance.get()) {
        pc->run = true;
        pc->disableKeysJump = false;
        pc->disableKeysSlide = false;
    }
}

ZB_COMPONENT(CaveIn, f.field("Player", &CaveIn::Player).field("CaveOut", &CaveIn::CaveOut));

}  // namespace zb
