/*
 * Bounces a hero who drops onto the mud. The component finds its mud and splash at creation, and
 * on each overlap passes the hero's state and the two heights to a pure test before it bounces
 * him. The two pig_mud helpers are shared with PigMudSideJump, which applies a looser test of its
 * own.
 */
#include "world/pig_mud.hpp"

#include "data/sound.hpp"
#include "level/player.hpp"
#include "level/player_controller.hpp"
#include "platform/colliders.hpp"
#include "platform/registry.hpp"
#include "platform/sprite_animator.hpp"
#include "world/damage_rule.hpp"

namespace zb {

namespace pig_mud {

// Uses PlayerController::Instance unchecked, so callers must have tested it first, as both pads
// do.
void Bounce(const Ref<SpriteAnimator>& splash) {
    if (splash) splash->Play();
    PlayerController::Instance->PlayerBounce();
    if (Sound::Instance) Sound::Instance->PlayAudioPig();
}

// Fills only empty references, so ones set through the registered fields are kept. The mud must
// come first, because the splash is looked up on it.
void FindMud(Object& trigger, Ref<Object>& mud, Ref<SpriteAnimator>& splash) {
    if (!mud) mud = &damage::OwnerOf(trigger);
    if (!splash) splash = mud->component<SpriteAnimator>();
}

}  // namespace pig_mud

bool PigMud::Bounces(bool rising, float heroY, float mudY, bool shouldShake, bool slamUnderWay) {
    // The limit is exclusive: with the mud at 100, a hero at 96 gives -4 and bounces, while one at
    // 95 gives -5 and does not.
    return !rising && heroY - mudY > kBelowMud && !shouldShake && !slamUnderWay;
}

void PigMud::onCreate() {
    pig_mud::FindMud(object(), MyPigMud, PigMudAnim);
}

void PigMud::onOverlapBegin(Collider& other) {
    if (!damage::IsHero(other) || !PlayerController::Instance || !MyPigMud) return;
    const PlayerController& pc = *PlayerController::Instance;
    const bool slam = Player::Instance && Player::Instance->BoxGroundPunchToFloor;
    if (!Bounces(pc.jumpDirection != 0, other.transform().position().y,
                 MyPigMud->transform.position().y, pc.shouldShake, slam))
        return;
    pig_mud::Bounce(PigMudAnim);
}

ZB_COMPONENT(PigMud,
             f.field("MyPigMud", &PigMud::MyPigMud).field("PigMudAnim", &PigMud::PigMudAnim));

}  // namespace zb
