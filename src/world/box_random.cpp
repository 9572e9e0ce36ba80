/*
 * Draws one index among the objects tagged "Box" on the first frame and switches off every other
 * box.
 */
#include "world/box_random.hpp"

#include "platform/engine.hpp"
#include "platform/registry.hpp"

namespace zb {

void BoxRandom::onFirstFrame() {
    Boxes.clear();
    for (Object* box : engine().findAllByTag("Box")) Boxes.emplace_back(box);
    // Leaves before the draw, which needs at least one box.
    if (Boxes.empty()) return;
    rand = engine().random.Range(0, static_cast<int>(Boxes.size()));
    for (size_t i = 0; i < Boxes.size(); ++i)
        if (static_cast<int>(i) != rand) Boxes[i]->setLive(false);
}

ZB_COMPONENT(BoxRandom)

}  // namespace zb
