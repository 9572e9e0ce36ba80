/*
 * Labels a level once, at creation, from the current scene's build index: index 7 reads "Level 7".
 * An object without a TextMesh is left alone.
 */
#include "menus/level_number_text.hpp"

#include <string>

#include "platform/engine.hpp"
#include "platform/registry.hpp"
#include "platform/text_mesh.hpp"

namespace zb {

void LevelNumberText::onCreate() {
    levelText = component<TextMesh>();
    if (!levelText) return;
    levelText->text = "Level " + std::to_string(engine().currentScene().buildIndex);
    levelText->Commit();
}

ZB_COMPONENT(LevelNumberText, (void)f)

}  // namespace zb
