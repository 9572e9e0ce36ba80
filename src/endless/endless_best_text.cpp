/*
 * Fills the object's text once, on the first frame, with the best score or the locked message, or
 * hides the object when the string for the current mode is empty.
 */
#include "endless/endless_best_text.hpp"

#include "data/store_data.hpp"
#include "endless/endless_high_score.hpp"
#include "platform/registry.hpp"
#include "platform/text_mesh.hpp"

namespace zb {

void EndlessBestText::onFirstFrame() {
    // A missing store counts as locked.
    const bool open = StoreData::Instance && StoreData::Instance->EndlessModeOpen();
    if (open ? bestLabel.empty() : lockedText.empty()) {
        object().setLive(false);
        return;
    }
    if (auto* text = component<TextMesh>()) {
        text->text = open ? bestLabel + std::to_string(EndlessHighScore::Best()) : lockedText;
        text->Commit();
    }
}

ZB_COMPONENT(EndlessBestText, f.field("bestLabel", &EndlessBestText::bestLabel)
                                  .field("lockedText", &EndlessBestText::lockedText));

}  // namespace zb
