/*
 * Records the state and swaps the picture to match; on an object without a SpriteRenderer the
 * state is still kept, with no picture to change.
 */
#include "menus/toggle_button.hpp"

#include "platform/registry.hpp"
#include "platform/sprite_renderer.hpp"

namespace zb {

void ToggleButton::SetIsOn(bool on) {
    isOn = on;
    if (auto* picture = component<SpriteRenderer>()) picture->SetSprite(on ? onSprite : offSprite);
}

ZB_COMPONENT(ToggleButton, f.field("onSprite", &ToggleButton::onSprite)
                               .field("offSprite", &ToggleButton::offSprite)
                               .field("isOn", &ToggleButton::isOn));

}  // namespace zb
