/*
 * Plays the bomb's sound and explosion in every mode, then applies the hit, the lost life and the
 * invulnerability only when PlayerMode is 0.
 */
#include "world/bomb.hpp"

#include "data/sound.hpp"
#include "level/player.hpp"
#include "level/player_controller.hpp"
#include "level/score.hpp"
#include "platform/engine.hpp"

namespace zb {

void Bomb::taken() {
    if (Sound::Instance) Sound::Instance->PlayAudioBomb();
    const Vec3 pp = item().transform.position();
    if (Explosion) engine().spawn(Explosion, {pp.x + 10, pp.y + 80, 0});
    // The bomb hurts only on foot, and even an invulnerable hero.
    if (!PlayerController::Instance || PlayerController::Instance->PlayerMode != 0) return;
    // These calls bypass damage::JudgeHero, whose playerCantDie test would otherwise spare the
    // hero.
    if (Player::Instance) Player::Instance->PlayerGotHit();
    if (Score::Instance) Score::Instance->ChangeFaithBar(-1);
    PlayerController::Instance->StartPlayerCantDie();
}

ZB_COMPONENT(Bomb, describeThrownPickup(f); f.field("Explosion", &Bomb::Explosion))

}  // namespace zb
