#include "menus/menu_slide_in.hpp"

#include "platform/registry.hpp"
#include "platform/tween.hpp"

namespace zb {

void MenuSlideIn::onEnabled() {
    if (!rested_) {
        restY_ = transform().localPosition.y;
        rested_ = true;
    }
    if (buttons) buttons->SetActive(false);
    transform().localPosition.y = restY_ + offset;
    Tween::MoveY(gameObject(), restY_, duration, Easing::EaseOutBack);
    StartCoroutine(ShowButtons());
}

void MenuSlideIn::onDisabled() {
    if (buttons) buttons->SetActive(false);
}

Routine MenuSlideIn::ShowButtons() {
    co_await wait(duration);
    if (buttons) buttons->SetActive(true);
}

ZB_COMPONENT(MenuSlideIn, f.field("offset", &MenuSlideIn::offset)
                              .field("duration", &MenuSlideIn::duration)
                              .field("buttons", &MenuSlideIn::buttons));

}  // namespace zb
