/*
 * Marks the challah collected, counts it and adds its points, and shows the effect before the
 * object is destroyed.
 */
#include "hopper/hala_hopper.hpp"

#include "data/sound.hpp"
#include "level/score.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"

namespace zb {

void HalaHopper::destroyHala() {
    collected_ = true;
    const Vec3 p = transform().position();
    const Quat q = transform().rotation();
    Score::Instance->CollectHala();
    // The pop-up stands 100 units to the right of and above the challah.
    Score::Instance->Collect("Score20", p.x + 100, p.y + 100, q);
    if (HalaExplode) engine().spawn(HalaExplode, {p.x, p.y, 0}, q);
    if (Sound::Instance) Sound::Instance->PlayAudioHala();
    engine().destroy(&object());
}

ZB_COMPONENT(HalaHopper, f.inherits<Hala>());

}  // namespace zb
