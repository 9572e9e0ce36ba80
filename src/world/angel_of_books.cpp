/*
 * Runs the angel in two phases: it hovers beside the hero and calls in books and challahs, then
 * flies off and is destroyed. The first phase ends when the angel has covered its distance, or at
 * once if the player controller is gone. Pulling works by message: the angel sends GoToAngel each
 * frame, and the item moves itself one step.
 */
#include "world/angel_of_books.hpp"

#include "data/game_settings.hpp"
#include "data/sound.hpp"
#include "level/player_controller.hpp"
#include "platform/colliders.hpp"
#include "platform/engine.hpp"
#include "platform/physics_service.hpp"
#include "platform/registry.hpp"
#include "world/power_up_distance.hpp"

namespace zb {

void AngelOfBooks::onFirstFrame() {
    startDis = 0;
    if (Sound::Instance) {
        Sound::Instance->PlayAudioAngelOfBooks();
        if (GameSettings::Instance) GameSettings::Instance->StartAngelOfBooksAndLoveBg();
    }
    AngelOfBooksDistance = power_up::AngelOfBooksDistance();
}

void AngelOfBooks::onFrame() {
    const float dt = time().delta;
    // Without a hero (the scene is being left) the angel only finishes leaving.
    PlayerController* pc = PlayerController::Instance.get();
    const Vec3 a = transform().position();
    if (pc && !leaving_) {
        const Vec3 h = pc->transform().position();
        // The test is signed, so a hero behind the angel passes too. `start` latches, so startDis
        // is recorded once.
        if (h.x - a.x < kStartLead && !start) {
            start = true;
            startDis = a.x;
        }
        // With a distance of 9000 and a start at x = 1000, the hover ends once x reaches 10500.
        if (a.x - startDis < AngelOfBooksDistance + kStartLead) {
            const Vec3 target{h.x + kHoverOffset.x, h.y + kHoverOffset.y, kHoverOffset.z};
            transform().setPosition(smoothTowards(a, target, velocity, smoothTime, dt));
            for (Collider* c : Physics::overlapCircle(transform().position(), kPullRadius)) {
                Object& o = c->object();
                if (o.name == "Book" || o.name == "Hala") o.sendNamed("GoToAngel");
            }
            return;
        }
    }
    // The latch stops the music and starts the removal timer once, while the shift below runs
    // every frame.
    if (!leaving_) {
        leaving_ = true;
        if (GameSettings::Instance) GameSettings::Instance->StopAngelOfBooksAndLoveBg();
        startRoutine(destroyLater());
    }
    transform().shift(Vec3{kLeaveSpeed, 0, 0} * dt);
}

Routine AngelOfBooks::destroyLater() {
    co_await wait(1);
    engine().destroy(&object());
}

ZB_COMPONENT(AngelOfBooks, f.field("smoothTime", &AngelOfBooks::smoothTime)
                               .field("velocity", &AngelOfBooks::velocity)
                               .field("start", &AngelOfBooks::start)
                               .field("startDis", &AngelOfBooks::startDis)
                               .field("AngelOfBooksDistance", &AngelOfBooks::AngelOfBooksDistance))

}  // namespace zb
