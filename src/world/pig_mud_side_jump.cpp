/*
 * Gives a hero who touches the pad's side the same bounce as the top trigger, through the pig_mud
 * helpers. The test is looser: it takes no account of whether he is rising, and it measures from
 * this trigger's own height instead of the mud's.
 */
#include "world/pig_mud_side_jump.hpp"

#include "level/player_controller.hpp"
#include "platform/colliders.hpp"
#include "platform/registry.hpp"
#include "platform/sprite_animator.hpp"
#include "world/damage_rule.hpp"
#include "world/pig_mud.hpp"

namespace zb {

bool PigMudSideJump::Bounces(float heroY, float triggerY, bool shouldShake) {
    // With the trigger at 100, a hero at 71 gives -29 and may bounce, while one at 70 gives
    // exactly -30 and may not.
    return heroY - triggerY > kBelowTrigger && !shouldShake;
}

void PigMudSideJump::onCreate() {
    pig_mud::FindMud(object(), MyPigMud, PigMudAnim);
}

void PigMudSideJump::onOverlapBegin(Collider& other) {
    if (!damage::IsHero(other) || !PlayerController::Instance) return;
    if (!Bounces(other.transform().position().y, transform().position().y,
                 PlayerController::Instance->shouldShake))
        return;
    pig_mud::Bounce(PigMudAnim);
}

ZB_COMPONENT(PigMudSideJump, f.field("MyPigMud", &PigMudSideJump::MyPigMud)
                                 .field("PigMudAnim", &PigMudSideJump::PigMudAnim));

}  // namespace zb
