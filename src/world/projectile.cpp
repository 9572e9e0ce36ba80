/*
 * Moves a thrown vegetable and settles its meeting with the hero. Each physics step sets a fresh
 * velocity, spins the projectile and, if it is on the ground, measures its offset from the hero
 * and hands over to meetHero. That asks the pure Meet function for the outcome, then plays the
 * effects, breaks the projectile and, for a hit, takes a life. A projectile in the air never
 * touches him.
 */
#include "world/projectile.hpp"

#include "data/sound.hpp"
#include "level/player.hpp"
#include "level/player_controller.hpp"
#include "level/score.hpp"
#include "platform/character_mover.hpp"
#include "platform/engine.hpp"
#include "platform/resources.hpp"
#include "world/damage_rule.hpp"

namespace zb {

namespace {
constexpr float kAirSpin = 100;  // degrees per second, in the air and on the ground

// The offset is projectile minus hero, so a positive dx means it has not yet reached his centre.
// All bounds are exclusive: dx 49 is inside and dx 50 is not.
bool inHitBand(float dx, float dy) {
    return dx > 0 && dx < 50 && dy > -50 && dy < 60;
}
// At dx 30 and dy 40 a projectile is inside the hit band but outside this one, so a rider does not
// smash it yet.
bool inSmashBand(float dx, float dy) {
    return dx > 0 && dx < 50 && dy > -30 && dy < 20;
}
void playBurstSound() {
    if (Sound::Instance) Sound::Instance->PlayAudioKruv();
}
}  // namespace

Projectile::Meeting Projectile::Meet(bool playerCantDie, int PlayerMode, bool attacked,
                                     bool playerAlive, float dx, float dy) {
    switch (damage::Judge(playerCantDie, PlayerMode)) {
        case damage::Outcome::Shrugs:
            return inHitBand(dx, dy) ? Meeting::Burst : Meeting::None;
        case damage::Outcome::Hurts:
            // The attacked flag and the living hero matter only for a hit; a burst or a smash
            // ignores both.
            return inHitBand(dx, dy) && !attacked && playerAlive ? Meeting::Hit : Meeting::None;
        case damage::Outcome::Smashes:
            return inSmashBand(dx, dy) ? Meeting::Smash : Meeting::None;
        case damage::Outcome::Nothing:
            break;
    }
    return Meeting::None;
}

void Projectile::onCreate() {
    controller = component<CharacterMover>();
    if (!explode) explode = resources::loadPrefab(kind_.explodePath);
    // The lifetime is scheduled once at creation, so changing timeToDestroy afterwards has no
    // effect on this object.
    engine().destroy(&object(), static_cast<float>(timeToDestroy));
}

void Projectile::spin(float degrees, ZTurnMemo& turn) {
    transform().setRotation(transform().rotation() * turn(degrees));
}

void Projectile::onStep() {
    const PlayerController* pc = PlayerController::Instance.get();
    // Spent earlier in this frame (a later physics step of the same frame): it acts no more.
    if (!pc || pc->pause || object().isDestroyed() || !controller) return;
    const float dt = time().delta;
    // Both parts are set anew each step, so the fall does not build up speed: with gravity 400 and
    // a step of 0.02 seconds, y is -8 every time.
    moveDirection = {-static_cast<float>(speed), 0};
    spin(kAirSpin * dt, airTurn_);
    if (controller->onGround()) {
        // This comes on top of the air spin, so with the default speed a rolling projectile turns
        // 100 + 400 = 500 degrees per second.
        spin(static_cast<float>(rotationSpeed) * dt, groundTurn_);
        distnceToPlayer = transform().position() - pc->transform().position();
        if (alive) meetHero();
    }
    moveDirection.y -= dt * static_cast<float>(gravity);
    controller->move(Vec3{moveDirection.x, moveDirection.y, 0} * dt);
}

// Relies on onStep having checked the controller instance and refreshed distnceToPlayer in the
// same step.
void Projectile::meetHero() {
    const PlayerController& pc = *PlayerController::Instance;
    const Meeting m = Meet(pc.playerCantDie, pc.PlayerMode, attack, pc.playerAlive,
                           distnceToPlayer.x, distnceToPlayer.y);
    if (m == Meeting::None) return;
    const Vec3 p = transform().position();
    Player* body = Player::Instance.get();
    // A burst on an invulnerable hero returns early, so it gives no score and costs no life.
    if (m == Meeting::Burst) {
        if (body) body->PlayerHitEffect();
        damage::Break(explode, {p.x, p.y}, transform().rotation(), &object(), false);
        playBurstSound();
        return;
    }
    if (m == Meeting::Hit) {
        // Marks the hit as spent, so Meet returns None if a hurt hero is judged against this
        // projectile again.
        attack = true;
        if (body) {
            body->PlayerGotHit();
            body->PlayerGotHitEffectStart();
        }
    } else if (body) {
        body->PlayerHitEffect();
    }
    damage::Break(explode, {p.x, p.y}, {}, &object(), false);
    if (Score::Instance) Score::Instance->Collect("Score10", p.x + 100, p.y + 40, {});
    playBurstSound();
    // The life is taken last, after the break, the score and the sound. A smash shares those steps
    // but skips this one.
    if (m == Meeting::Hit) damage::TakeLife(power);
}

}  // namespace zb
