/*
 * Drives one Cossack through flags that the step, the animation events and two timed routines
 * change together. onStep checks visibility and distance, tests the blows, may begin a swing, and
 * then moves the root. SwingCompleteDelegate starts the hold, after which the strike lands if the
 * hero is still in reach; RunCompleteDelegate returns it to running. Punch, kick and slam all end
 * in takeBlow, which defeats the Cossack or drives it back. Offsets are Cossack minus hero, so a
 * positive x means it is still ahead of him.
 */
#include "world/kuzak.hpp"

#include "data/sound.hpp"
#include "level/player.hpp"
#include "level/player_controller.hpp"
#include "level/score.hpp"
#include "platform/animator.hpp"
#include "platform/character_mover.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"
#include "platform/sprite_renderer.hpp"

namespace zb {

namespace {
constexpr float kPassedBy = -600;  // the hero this far past: the Cossack is removed
constexpr float kBehind = -10;     // the hero past the Cossack: no longer about to be struck
constexpr float kComeBackTime = 0.7f;
// Multiplies moveBackSpeed: with the default 150 the retreat runs at 750 units per second, about
// 525 units in 0.7 s.
constexpr float kBackSpeedFactor = 5;
constexpr float kOutOfPlaneZ = 100;  // a defeated Cossack leaves the hero's plane

bool isHero(const Collider& c) {
    return c.object().name == "Player";
}
}  // namespace

// ---- zones and scores ----

bool Kuzak::Zones::Punch(const std::string& kuzakNumber, float dx, float dy) {
    // Both ends are excluded, so a Cossack at 0 or 50 is missed, as is one the hero has already
    // passed.
    if (!(dx > 0 && dx < 50)) return false;
    // The second type stands where only a punch at about his height reaches him.
    return kuzakNumber != "2" || (dy > -90 && dy < 50);
}

bool Kuzak::Zones::Kick(float dx, float dy) {
    return dx > 0 && dx < 50 && dy > -100 && dy < 10;
}

// The swing begins well before the strike can reach. At dx 200 it starts, but the strike lands
// only if the gap is under 100 when the hold ends.
bool Kuzak::Zones::Swing(float dx, float dy) {
    return dx > 0 && dx < 350 && dy > -100 && dy < 50;
}

bool Kuzak::Zones::Strike(float dx, float dy) {
    return dx > 0 && dx < 100 && dy > -100 && dy < 50;
}

const char* Kuzak::ScoreOf(const std::string& kuzakNumber) {
    if (kuzakNumber == "1") return "Score25";
    if (kuzakNumber == "2") return "Score20";
    if (kuzakNumber == "3") return "Score50";
    // KuzakScore takes the empty string as a sign to show no pop-up.
    return "";
}

// ---- lifecycle ----

void Kuzak::onFirstFrame() {
    KuzakAlive = true;
    KuzakRun = KuzakOnScreen = KuzakAttack = KuzakSwing = false;
    KuzakComeBack = KuzakComeBackMovement = false;
    KuzakAnimation = component<Animator>();
    controller = root().component<CharacterMover>();
}

// The parent is what gets moved, pushed out of the plane and destroyed; an object without a parent
// stands in as its own root.
Object& Kuzak::root() const {
    Object* p = object().parent();
    return p ? *p : object();
}

bool Kuzak::gone() const {
    return object().isDestroyed() || root().isDestroyed();
}

// The type picks the clip: "KuzakRun" with KuzakNumber "2" plays "KuzakRun2".
void Kuzak::play(const char* state) {
    if (KuzakAnimation) KuzakAnimation->Play(state + KuzakNumber);
}

void Kuzak::updateOffset() {
    if (PlayerController::Instance)
        distnceToPlayer =
            transform().position() - PlayerController::Instance->transform().position();
}

SpriteRenderer* Kuzak::renderer() const {
    // A destroyed renderer stays in the list until the frame ends; the lookup then skips it.
    const unsigned version = object().componentsVersion();
    // The version is compared first, so a pointer found under an older component list is not
    // followed. The initial ~0u makes the first call do the lookup.
    if (version != rendererVersion_ || (renderer_ && !renderer_->life()->alive)) {
        renderer_ = component<SpriteRenderer>();
        rendererVersion_ = version;
    }
    return renderer_;
}

void Kuzak::onStep() {
    PlayerController* pc = PlayerController::Instance.get();
    if (!pc || pc->pause || gone()) return;

    SpriteRenderer* picture = renderer();
    const bool visible = picture && picture->isVisible();
    if (visible && !KuzakAttack && !KuzakSwing && KuzakAlive) {
        KuzakRun = KuzakOnScreen = true;
        play("KuzakRun");
    } else if (!visible) {
        // Clearing KuzakOnScreen stops movement, blows and swings further down, but the removal of
        // a passed Cossack still runs.
        KuzakRun = KuzakOnScreen = false;
        pc->KuzakNear = false;
    }

    updateOffset();
    const float dx = distnceToPlayer.x, dy = distnceToPlayer.y;
    if (dx < kPassedBy) {
        engine().destroy(&root());
        return;
    }
    if (dx < kBehind) pc->KuzakNear = false;
    if (!KuzakAlive || !KuzakOnScreen || !controller) return;

    const float dt = time().delta;
    // On the ground the fall speed starts again from 0 each step, so gravity can't pile up while
    // it runs: with gravity 400 and a 0.02 s step, y is -8 each time. In the air x keeps its last
    // value and y goes on growing.
    if (controller->onGround() && KuzakRun) {
        moveDirection = {
            KuzakComeBackMovement ? kBackSpeedFactor * moveBackSpeed : -static_cast<float>(speed),
            0};
        const Player* body = Player::Instance.get();
        // A punch has to wait until the last retreat is over, so one long punch doesn't hit on
        // every step. Mode 1 needs no punch and ignores the retreat.
        if (((!KuzakComeBack && pc->PlayerHit) || pc->PlayerMode == 1) &&
            Zones::Punch(KuzakNumber, dx, dy))
            KuzakGotHit();
        // Both flags are read again because the punch above may have just defeated the Cossack or
        // sent it back; the same step must not add a kick.
        if (KuzakAlive && !KuzakComeBack && body && body->PlayerKick && Zones::Kick(dx, dy))
            KuzakGotKick();
        if (KuzakAlive && pc->PlayerMode == 0 && !KuzakAttack && !KuzakSwing &&
            Zones::Swing(dx, dy)) {
            pc->KuzakNear = true;
            KuzakSwing = true;
            play("KuzakSwing");
        }
    }
    moveDirection.y -= dt * static_cast<float>(gravity);
    if (!pc->PopUp) controller->move(Vec3{moveDirection.x, moveDirection.y, 0} * dt);
}

// ---- swing and strike ----

void Kuzak::SwingCompleteDelegate() {
    play("KuzakSwingHold");
    startRoutine(KuzakAttackEnumerator());
}

Routine Kuzak::KuzakAttackEnumerator() {
    co_await wait(KuzakAttackTime);
    // Removed during the hold (passed by, or its chunk cleared): the strike never lands.
    if (gone() || !KuzakAlive) co_return;
    PlayerController* pc = PlayerController::Instance.get();
    Player* body = Player::Instance.get();
    if (!pc || !body) co_return;
    // Both may have moved during the hold, so the offset from before the wait can't be used.
    updateOffset();
    // A hero in the middle of a punch or a ground slam is not struck, even within reach.
    if (!Zones::Strike(distnceToPlayer.x, distnceToPlayer.y) || pc->PlayerHit ||
        body->BoxGroundPunchToFloor)
        co_return;
    KuzakAttack = true;
    body->PlayerGotHitEffectStart();
    body->PlayerGotHit();
    if (Score::Instance) Score::Instance->ChangeFaithBar(-power);
    play("KuzakAttack");
}

void Kuzak::KuzakAttackDelegate() {
    // The Cossack may have been defeated while its strike clip was playing; going back to the run
    // clip would then show it alive.
    if (KuzakAlive)
        RunCompleteDelegate();
    else
        play("KuzakSmashed");
}

void Kuzak::RunCompleteDelegate() {
    play("KuzakRun");
    // These flags hold off the next swing. KuzakComeBackMovement is left to its own timer.
    KuzakAttack = KuzakSwing = KuzakComeBack = false;
    KuzakRun = true;
}

// ---- blows ----

void Kuzak::KuzakGotHit() {
    if (!KuzakAlive) return;
    const PlayerController* pc = PlayerController::Instance.get();
    if (!pc) return;
    if (Player::Instance) Player::Instance->PlayerHitEffect();
    // A Messiah rider defeats it at once; other modes do no harm.
    if (pc->PlayerMode == 0)
        takeBlow(pc->HitPower, "KuzakDead");
    else if (pc->PlayerMode == 1)
        takeBlow(points, "KuzakDead");
    else
        takeBlow(0, "KuzakDead");
}

void Kuzak::KuzakGotKick() {
    if (!KuzakAlive || !PlayerController::Instance) return;
    if (Player::Instance) Player::Instance->PlayerHitEffect();
    takeBlow(PlayerController::Instance->KickPower, "KuzakDead");
}

void Kuzak::KuzakGotHitFromPunchFn() {
    if (!KuzakAlive || !PlayerController::Instance) return;
    takeBlow(PlayerController::Instance->PunchToFloorPower, "KuzakSmashed");
}

void Kuzak::takeBlow(int damage, const char* deathState) {
    // With the default 2 points, a blow of 1 leaves 1 and causes a retreat; a second one reaches 0
    // and defeats it. The callers check KuzakAlive first, so the score is not paid twice.
    points -= damage;
    if (Sound::Instance) Sound::Instance->PlayAudioGoim();
    if (points <= 0) {
        KuzakAlive = false;
        const Vec3 p = root().transform.position();
        root().transform.setPosition({p.x, p.y, kOutOfPlaneZ});
        KuzakScore();
        play(deathState);
        return;
    }
    KuzakAttack = false;
    // KuzakSwing is set although no swing is under way: it keeps onStep from playing the run clip
    // over the retreat and from starting a new swing until RunCompleteDelegate clears it.
    KuzakSwing = KuzakComeBack = KuzakComeBackMovement = true;
    startRoutine(KuzakComeBackEnumerator());
    play("KuzakComeBack");
}

Routine Kuzak::KuzakComeBackEnumerator() {
    co_await wait(kComeBackTime);
    // Only the backward movement ends here. KuzakComeBack stays set until RunCompleteDelegate, so
    // the Cossack can move forward again while punches and kicks are still held off.
    KuzakComeBackMovement = false;
}

void Kuzak::KuzakScore() {
    const char* score = ScoreOf(KuzakNumber);
    if (!*score || !Score::Instance) return;
    const Vec3 p = transform().position();
    Score::Instance->Collect(score, p.x + 100, p.y + 40, transform().rotation());
}

// ---- contact flags ----

void Kuzak::onOverlapBegin(Collider& other) {
    if (isHero(other) && PlayerController::Instance)
        PlayerController::Instance->KuzakThouchPlayer = true;
}

void Kuzak::onOverlapEnd(Collider& other) {
    if (isHero(other) && PlayerController::Instance)
        PlayerController::Instance->KuzakThouchPlayer = false;
}

ZB_COMPONENT(Kuzak, f.field("KuzakNumber", &Kuzak::KuzakNumber)
                        .field("points", &Kuzak::points)
                        .field("power", &Kuzak::power)
                        .field("speed", &Kuzak::speed)
                        .field("gravity", &Kuzak::gravity)
                        .field("KuzakAttackTime", &Kuzak::KuzakAttackTime)
                        .field("moveBackSpeed", &Kuzak::moveBackSpeed)
                        .message("KuzakGotHit", &Kuzak::KuzakGotHit)
                        .message("KuzakGotKick", &Kuzak::KuzakGotKick)
                        .message("KuzakGotHitFromPunchFn", &Kuzak::KuzakGotHitFromPunchFn)
                        .message("KuzakScore", &Kuzak::KuzakScore)
                        .message("SwingCompleteDelegate", &Kuzak::SwingCompleteDelegate)
                        .message("KuzakAttackDelegate", &Kuzak::KuzakAttackDelegate)
                        .message("RunCompleteDelegate", &Kuzak::RunCompleteDelegate));

}  // namespace zb
