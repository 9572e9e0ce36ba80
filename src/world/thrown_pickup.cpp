#include "world/thrown_pickup.hpp"

#include "level/score.hpp"
#include "platform/camera.hpp"
#include "platform/colliders.hpp"
#include "platform/engine.hpp"
#include "platform/resources.hpp"
#include "platform/rigidbody.hpp"
#include "platform/screen.hpp"

namespace zb {

Object& ThrownPickup::item() const {
    return object().parent() ? *object().parent() : object();
}

void ThrownPickup::onFirstFrame() {
    effect() = resources::loadPrefab(effectPath());
    leapPending_ = true;
    leapWhenNear();
}

void ThrownPickup::onFrame() {
    if (leapPending_) leapWhenNear();
}

// An item placed down the track that leapt as the level loaded would have come to rest long
// before the hero got there; it waits until the view is about to show it.
void ThrownPickup::leapWhenNear() {
    if (const Camera* camera = Camera::primary()) {
        const Rect view = camera->view().visibleWorldRect(Screen::size());
        if (item().transform.position().x > view.x + view.width + kLeapReach) return;
    }
    leapPending_ = false;
    if (auto* body = item().component<Rigidbody>()) body->push(kLaunchForce);
}

void ThrownPickup::onOverlapBegin(Collider& other) {
    if (gotHit || other.object().name != "Player") return;
    gotHit = true;
    taken();
    engine().destroy(&item());
}

void ThrownPickup::powerUpTaken() {
    const Vec3 pp = item().transform.position();
    const Vec3 p = transform().position();
    if (effect()) engine().spawn(effect(), {pp.x + 20, pp.y, 0});
    if (Score::Instance)
        Score::Instance->Collect("Score250", p.x + 100, p.y + 40, transform().rotation());
}

}  // namespace zb
