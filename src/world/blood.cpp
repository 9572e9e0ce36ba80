/*
 * Works the overlay through its sprite's alpha alone: hidden at creation, full on StartBlood, then
 * lowered frame by frame until `blood` goes false.
 */
#include "world/blood.hpp"

#include "platform/registry.hpp"
#include "platform/sprite_renderer.hpp"

namespace zb {

void Blood::onCreate() {
    blood = false;
    if (!sprite) sprite = component<SpriteRenderer>();
    if (sprite) {
        tempColor = sprite->color;
        tempColor.a = 0;
        sprite->color = tempColor;
    }
}

void Blood::StartBlood() {
    if (!sprite) return;
    tempColor = sprite->color;
    tempColor.a = 1;
    sprite->color = tempColor;
    blood = true;
}

void Blood::onFrame() {
    if (!blood || !sprite) return;
    tempColor = sprite->color;
    // The step is per frame, not per second, so at 60 frames a second the fade takes about 1.7 s.
    tempColor.a -= 0.01f;
    if (tempColor.a < 0) {
        blood = false;
        tempColor.a = 0;  // fully faded; never hand the renderer a negative alpha
    }
    sprite->color = tempColor;
}

ZB_COMPONENT(Blood, f.field("sprite", &Blood::sprite).message("StartBlood", &Blood::StartBlood));

}  // namespace zb
