/*
 * Lets the pickup be taken once, either by the hero or by the angel's clone, which are told apart
 * by object name. Both paths set collected_ first, count a challah, play the sound and destroy the
 * object, but the angel's path also adds 20 points. GoToAngel leaves the movement to the shared
 * drift helper, which works with velocity and smoothTime.
 */
#include "world/hala.hpp"

#include "data/sound.hpp"
#include "level/score.hpp"
#include "platform/colliders.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"
#include "world/collect_drift.hpp"

namespace zb {

void Hala::onOverlapBegin(Collider& other) {
    // The first taker wins: a second overlap, from the hero or the angel, can't count the same
    // challah again.
    if (collected_) return;
    const std::string& name = other.object().name;
    if (name == "Player")
        destroyHala();
    else if (name == "AngelOfBooks(Clone)")
        destroyHalaAngel();
}

void Hala::GoToAngel() {
    collect::DriftTowardAngel(transform(), velocity, smoothTime);
}

void Hala::destroyHala() {
    collected_ = true;
    const Vec3 p = transform().position();
    const Quat q = transform().rotation();
    Score::Instance->CollectHala();
    if (BookExplode) engine().spawn(BookExplode, {p.x, p.y, 0}, q);
    // Shown 100 units right of the sparkle: for a pickup at x 500 the sparkle is at 500 and this
    // effect at 600.
    if (HalaExplode) engine().spawn(HalaExplode, {p.x + 100, p.y, 0}, q);
    if (Sound::Instance) Sound::Instance->PlayAudioHala();
    engine().destroy(&object());
}

void Hala::destroyHalaAngel() {
    collected_ = true;
    const Vec3 p = transform().position();
    const Quat q = transform().rotation();
    Score::Instance->CollectHala();
    Score::Instance->AddScore(20);
    if (HalaExplode) engine().spawn(HalaExplode, {p.x, p.y, 0}, q);
    if (Sound::Instance) Sound::Instance->PlayAudioHala();
    engine().destroy(&object());
}

ZB_COMPONENT(Hala, f.field("HalaExplode", &Hala::HalaExplode)
                       .field("BookExplode", &Hala::BookExplode)
                       .field("smoothTime", &Hala::smoothTime)
                       .field("velocity", &Hala::velocity)
                       .message("GoToAngel", &Hala::GoToAngel));

}  // namespace zb
