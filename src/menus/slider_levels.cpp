/*
 * Turns the scroll area's current value into the next or previous page stop, and each frame shows
 * just the arrows that can still move it. The page is worked out from the value, with no stored
 * page number to fall out of step after a drag.
 */
#include "menus/slider_levels.hpp"

#include "platform/engine.hpp"
#include "platform/registry.hpp"
#include "platform/widgets.hpp"

namespace zb {

// The ranges do not meet: a value a drag left between them (0.31, 0.65) stays where it is.
float SliderLevels::Next(float v) {
    if (v >= 0 && v <= 0.3f) return kPages[1];
    if (v >= 0.336f && v <= 0.6f) return kPages[2];
    // The last page's own value, 0.972, falls in this range and maps to itself, so Next does
    // nothing there.
    if (v >= 0.671f && v <= 0.972f) return kPages[3];
    return v;
}

float SliderLevels::Previous(float v) {
    // The order decides where ranges meet or overlap: 0.336 stops here and goes to 0, 0.671 goes
    // to 0.336 on the next line, and 0.972 reaches the third and goes to 0.671.
    if (v >= 0 && v <= 0.336f) return kPages[0];
    if (v >= 0.336f && v <= 0.671f) return kPages[1];
    if (v > 0.6f) return kPages[2];
    return v;
}

void SliderLevels::onCreate() {
    if (Object* area = engine().find("ScrollableArea_Horizontal"))
        layout = area->component<ScrollArea>();
    PreviousPage = engine().find("PreviousPage");
    NextPage = engine().find("NextPage");
}

void SliderLevels::onFrame() {
    if (!layout) return;
    const float v = layout->value;
    // Being this close to an end counts as being there: at 0.97 the next arrow is already hidden,
    // as the limit is 0.967.
    constexpr float kAtEnd = 0.005f;
    if (PreviousPage) PreviousPage->setLive(v > kPages.front() + kAtEnd);
    if (NextPage) NextPage->setLive(v < kPages.back() - kAtEnd);
}

void SliderLevels::NextSliderPosition() {
    if (layout) layout->SetValue(Next(layout->value));
}

void SliderLevels::PreviousSliderPosition() {
    if (layout) layout->SetValue(Previous(layout->value));
}

ZB_COMPONENT(SliderLevels, f.message("NextSliderPosition", &SliderLevels::NextSliderPosition)
                               .message("PreviousSliderPosition",
                                        &SliderLevels::PreviousSliderPosition))

}  // namespace zb
