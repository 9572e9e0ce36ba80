/*
 * Sets its object live on creation unless the scene's build index is kLastLevel.
 */
#include "menus/story_disable_menu_button.hpp"

#include "platform/engine.hpp"
#include "platform/registry.hpp"

namespace zb {

void StoryDisableMenuButton::onCreate() {
    object().setLive(engine().currentScene().buildIndex != kLastLevel);
}

ZB_COMPONENT(StoryDisableMenuButton, (void)f);

}  // namespace zb
