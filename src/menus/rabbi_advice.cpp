/*
 * Picks one of the scene's sayings when the screen is created and writes it into the advice text.
 */
#include "menus/rabbi_advice.hpp"

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/registry.hpp"
#include "platform/text_mesh.hpp"

namespace zb {

void RabbiAdvice::onCreate() {
    Object* label = engine().find("Bg/Advice");
    adviceText = label ? label->component<TextMesh>() : nullptr;
    if (!adviceText) {
        log::error("RabbiAdvice: the scene has no text at 'Bg/Advice'");
        return;
    }
    // With no sayings, the text keeps what the scene gave it.
    if (advicesText.empty()) return;
    // Relies on Range leaving out its upper end: 5 sayings give 0 to 4.
    const int pick = random().Range(0, static_cast<int>(advicesText.size()));
    adviceText->text = advicesText[pick];
    adviceText->Commit();
}

ZB_COMPONENT(RabbiAdvice, f.field("advicesText", &RabbiAdvice::advicesText));

}  // namespace zb
