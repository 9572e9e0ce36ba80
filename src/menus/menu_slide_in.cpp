/*
 * Each time the panel is enabled it starts above its resting height and tweens down to it, while a
 * routine of the same length holds the buttons back until it lands.
 */
#include "menus/menu_slide_in.hpp"

#include "platform/registry.hpp"
#include "platform/tween.hpp"

namespace zb {

void MenuSlideIn::onEnabled() {
    // The resting height is read once only, because a later enabling may find the panel partway
    // through a drop.
    if (!rested_) {
        restY_ = transform().localPosition.y;
        rested_ = true;
    }
    if (buttons) buttons->setLive(false);
    transform().localPosition.y = restY_ + offset;
    Tween::MoveY(object(), restY_, duration, Easing::EaseOutBack);
    startRoutine(ShowButtons());
}

void MenuSlideIn::onDisabled() {
    if (buttons) buttons->setLive(false);
}

Routine MenuSlideIn::ShowButtons() {
    co_await wait(duration);
    if (buttons) buttons->setLive(true);
}

ZB_COMPONENT(MenuSlideIn, f.field("offset", &MenuSlideIn::offset)
                              .field("duration", &MenuSlideIn::duration)
                              .field("buttons", &MenuSlideIn::buttons));

}  // namespace zb
