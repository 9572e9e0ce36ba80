/*
 * Collects the book on touch, telling hero from angel by object name, and moves it one step for
 * each GoToAngel message. Both ways of collecting count the book, show the effect, play the sound
 * and destroy the object. They differ in scoring: the hero's touch passes a place for the pop-up,
 * the angel's only adds points.
 */
#include "world/book.hpp"

#include "data/sound.hpp"
#include "level/score.hpp"
#include "platform/colliders.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"
#include "world/collect_drift.hpp"

namespace zb {

void Book::onOverlapBegin(Collider& other) {
    if (collected_) return;
    const std::string& name = other.object().name;
    if (name == "Player")
        destroyBook();
    else if (name == "AngelOfBooks(Clone)")
        destroyBookAngel();
}

// AngelOfBooks::onFrame sends this by name each frame the book is within its radius. `velocity`
// must persist between calls, or the smoothing would restart at every step.
void Book::GoToAngel() {
    collect::DriftTowardAngel(transform(), velocity, smoothTime);
}

void Book::destroyBook() {
    collected_ = true;
    const Vec3 p = transform().position();
    const Quat q = transform().rotation();
    Score::Instance->CollectBook();
    Score::Instance->Collect("Score10", p.x + popUpOffset_.x, p.y + popUpOffset_.y, q);
    if (BookExplode) engine().spawn(BookExplode, {p.x, p.y, 0}, q);
    if (Sound::Instance) Sound::Instance->PlayAudioBook();
    engine().destroy(&object());
}

void Book::destroyBookAngel() {
    collected_ = true;
    const Vec3 p = transform().position();
    const Quat q = transform().rotation();
    Score::Instance->CollectBook();
    Score::Instance->AddScore(10);
    if (BookExplode) engine().spawn(BookExplode, {p.x, p.y, 0}, q);
    if (Sound::Instance) Sound::Instance->PlayAudioBook();
    engine().destroy(&object());
}

ZB_COMPONENT(Book, f.field("BookExplode", &Book::BookExplode)
                       .field("smoothTime", &Book::smoothTime)
                       .field("velocity", &Book::velocity)
                       .message("GoToAngel", &Book::GoToAngel));

}  // namespace zb
