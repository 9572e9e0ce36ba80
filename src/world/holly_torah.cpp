/*
 * Rewards the hero for a taken Torah: sound and effect come first and need no score object, then
 * his lives decide between points and the faith bar.
 */
#include "world/holly_torah.hpp"

#include "data/sound.hpp"
#include "level/score.hpp"
#include "platform/engine.hpp"

namespace zb {

void HollyTorah::taken() {
    if (Sound::Instance) Sound::Instance->PlayAudioTorah();
    const Vec3 p = transform().position();
    if (PickupEffect) engine().spawn(PickupEffect, {p.x, p.y + 60, 0});
    if (!Score::Instance) return;
    // The test is strict: with 5 lives he gets the points, with 4 the faith bar.
    if (Score::Instance->life > kLivesForPoints)
        Score::Instance->Collect("Score250", p.x + 100, p.y + 60, transform().rotation());
    else
        Score::Instance->ChangeFaithBar(1);
}

ZB_COMPONENT(HollyTorah, describeThrownPickup(f);
             f.field("PickupEffect", &HollyTorah::PickupEffect))

}  // namespace zb
