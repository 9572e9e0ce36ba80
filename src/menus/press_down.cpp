/*
 * Shrinks, lowers and darkens the button while it is held, and undoes all three on release.
 */
#include "menus/press_down.hpp"

#include "platform/registry.hpp"
#include "platform/sprite_renderer.hpp"

namespace zb {

void PressDown::press(bool down) {
    // Several events lead here and may repeat; a second press would save the shrunken scale as the
    // resting one, and a second release would brighten the pictures.
    if (down == held_) return;
    held_ = down;
    Transform& t = transform();
    if (down) {
        restScale_ = t.localScale;
        restPosition_ = t.localPosition;
        t.localScale = restScale_ * pressedScale;
        t.localPosition = restPosition_ - Vec3{0, sink, 0};
    } else {
        t.localScale = restScale_;
        t.localPosition = restPosition_;
    }
    // Release multiplies by the inverse, so shade must not be 0 or change during a press.
    const float k = down ? shade : 1 / shade;
    for (SpriteRenderer* r : object().componentsBelow<SpriteRenderer>(true)) {
        r->color.r *= k;
        r->color.g *= k;
        r->color.b *= k;
    }
}

ZB_COMPONENT(PressDown, f.field("pressedScale", &PressDown::pressedScale)
                            .field("sink", &PressDown::sink)
                            .field("shade", &PressDown::shade))

}  // namespace zb
