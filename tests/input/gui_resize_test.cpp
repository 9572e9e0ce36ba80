// Button layout by screen width and the per-frame slide steps.
#include <gtest/gtest.h>

#include "input/gui_resize.hpp"

namespace zb {
namespace {

struct LayoutCase {
    const char* name;
    float screenWidth;
    Rect expected;
};

TEST(GuiResizeLayout, ScalesSquareAndPlacesByName) {
    // Scene rectangle 120 wide (80 high, to show the height follows the width), at (33, 44).
    const Rect scene{33, 44, 120, 80};
    const LayoutCase cases[] = {
        {"JUMP", 960, {0, -500, 120, 120}},
        {"HIT", 960, {-120, -500, 120, 120}},
        {"SLIDE", 960, {120, -500, 120, 120}},
        {"PAUSE", 960, {-180, 0, 120, 120}},
        {"RESTART", 960, {-300, 0, 120, 120}},
        // Twice the design width doubles the size but not the fixed offsets.
        {"JUMP", 1920, {0, -500, 240, 240}},
        {"HIT", 1920, {-240, -500, 240, 240}},
        {"PAUSE", 1920, {-300, 0, 240, 240}},
        {"RESTART", 1920, {-540, 0, 240, 240}},
        // Unknown names (and case differences) keep their place and only scale.
        {"OTHER", 480, {33, 44, 60, 60}},
        {"jump", 960, {33, 44, 120, 120}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " @" + std::to_string(int(c.screenWidth)));
        EXPECT_EQ(GuiResize::Layout(c.name, scene, c.screenWidth), c.expected);
    }
}

struct SlideCase {
    const char* what;
    const char* name;
    bool enabled;
    float startY;
    bool up, down;
    int frames;
    float expectedY;
    bool upAfter, downAfter;
};

TEST(GuiResizeSlide, StepsAndStops) {
    const SlideCase cases[] = {
        {"bottom in: 34 steps to 10", "JUMP", true, -500, true, false, 34, 10, true, false},
        {"bottom in: next frame clears", "SLIDE", true, -500, true, false, 35, 10, false, false},
        {"bottom out from 10 stops at -515", "HIT", true, 10, false, true, 60, -515, false, false},
        {"top in: 5 px until above -height", "PAUSE", true, 0, true, false, 60, -105, false, false},
        {"top out returns to 5", "RESTART", true, -105, false, true, 60, 5, false, false},
        {"top in: 5 px per frame", "PAUSE", true, 0, true, false, 3, -15, true, false},
        {"disabled never moves nor clears", "JUMP", false, -500, true, true, 60, -500, true, true},
        {"other name never slides", "OTHER", true, -500, true, true, 60, -500, true, true},
        // Both requests: up then down in one frame, so the button stands still until a stop
        // condition clears one of them.
        {"both held in mid-slide", "JUMP", true, -200, true, true, 30, -200, true, true},
        {"both at rest above 0", "JUMP", true, 10, true, true, 1, -5, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rect r{0, c.startY, 100, 100};
        bool up = c.up, down = c.down;
        for (int i = 0; i < c.frames; ++i) GuiResize::SlideStep(c.name, c.enabled, r, up, down);
        EXPECT_FLOAT_EQ(r.y, c.expectedY);
        EXPECT_EQ(up, c.upAfter);
        EXPECT_EQ(down, c.downAfter);
        EXPECT_EQ(r.x, 0);
        EXPECT_EQ(r.width, 100);
    }
}

}  // namespace
}  // namespace zb
