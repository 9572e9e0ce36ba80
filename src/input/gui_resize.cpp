/*
 * Lays a button out once from its scene rectangle, then moves it only when a slide is requested or
 * the window width changes. Other code sets slideUp or slideDown, onFrame feeds them to SlideStep,
 * and SlideStep clears a flag when its end is reached. The static functions work on plain
 * rectangles, so the name alone decides how a button is placed and moved.
 */
#include "input/gui_resize.hpp"

#include "platform/registry.hpp"
#include "platform/screen.hpp"
#include "platform/screen_image.hpp"

namespace zb {

namespace {

bool isBottomButton(const std::string& name) {
    return name == "JUMP" || name == "SLIDE" || name == "HIT";
}
bool isTopButton(const std::string& name) {
    return name == "PAUSE" || name == "RESTART";
}

// Slide distances are screen pixels per frame and do not scale with the screen.
constexpr float kBottomStart = -500;
// From -500, a bottom button takes 34 steps to pass 0 and rests at 10; from there 35 steps down
// take it to -515.
constexpr float kBottomStep = 15;
constexpr float kTopStep = 5;
constexpr float kTopMargin = 60;

}  // namespace

Rect GuiResize::Layout(const std::string& name, Rect r, float screenWidth) {
    // The button keeps its share of the 960 design width: 120 wide in the scene becomes 240 on a
    // 1920 screen. The scene height is discarded.
    const float s = r.width / kDesignWidth * screenWidth;
    r.width = s;
    r.height = s;
    if (name == "JUMP") {
        r.x = 0;
        r.y = kBottomStart;
    } else if (name == "HIT") {
        r.x = -s;
        r.y = kBottomStart;
    } else if (name == "SLIDE") {
        r.x = s;
        r.y = kBottomStart;
    } else if (name == "PAUSE") {
        r.x = -kTopMargin - s;
        r.y = 0;
    } else if (name == "RESTART") {
        // One button width further left than PAUSE: with s = 100, PAUSE sits at -160 and RESTART
        // at -260.
        r.x = -2 * s - kTopMargin;
        r.y = 0;
    }
    // A name that matches none of these keeps its scene x and y.
    return r;
}

void GuiResize::SlideStep(const std::string& name, bool enabled, Rect& r, bool& up, bool& down) {
    const bool bottom = isBottomButton(name), top = isTopButton(name);
    if (up && enabled) {
        if (bottom) {
            if (r.y <= 0)
                r.y += kBottomStep;
            else
                up = false;
        } else if (top) {
            // Top buttons come into view by going negative. With height 96, y goes from 0 to -100
            // in 20 steps, and the next call clears the flag.
            if (r.y >= -r.height)
                r.y -= kTopStep;
            else
                up = false;
        }
    }
    if (down && enabled) {
        if (bottom) {
            if (r.y >= kBottomStart)
                r.y -= kBottomStep;
            else
                down = false;
        } else if (top) {
            if (r.y <= 0)
                r.y += kTopStep;
            else
                down = false;
        }
    }
}

// Requests made before this point are dropped, since both flags are reset here.
void GuiResize::onFirstFrame() {
    if (!btn) btn = component<ScreenImage>();
    screenWidth = float(Screen::width());
    slideUp = false;
    slideDown = false;
    tempRect = btn->pixelInset;
    tempRectTemp = Layout(btnName, tempRect, screenWidth);
    btn->pixelInset = tempRectTemp;
    btn->color.a = 1;
}

Rect GuiResize::Rescale(const std::string& name, Rect r, float factor) {
    // A bottom button's height is a slide position in fixed pixels (start, resting point).
    const float y = isBottomButton(name) ? r.y : r.y * factor;
    // With factor 2, a top button at y -100 moves to -200, but a bottom button resting at 10 stays
    // at 10, because SlideStep's limits for it are fixed pixels.
    return {r.x * factor, y, r.width * factor, r.height * factor};
}

void GuiResize::onFrame() {
    // Checked before the early return below, so idle and disabled buttons follow a resize too. The
    // test for a positive old width keeps the division valid.
    if (const float width = float(Screen::width()); width != screenWidth && screenWidth > 0) {
        // The window changed size (fullscreen, a drag): the button keeps its place and its share
        // of the screen.
        btn->pixelInset = Rescale(btnName, btn->pixelInset, width / screenWidth);
        screenWidth = width;
    }
    if (!(slideUp || slideDown) || !btnEnable) return;
    tempRect = btn->pixelInset;
    SlideStep(btnName, btnEnable, tempRect, slideUp, slideDown);
    btn->pixelInset = tempRect;
}

ZB_COMPONENT(GuiResize, f.field("btnEnable", &GuiResize::btnEnable)
                            .field("btnName", &GuiResize::btnName)
                            .field("btn", &GuiResize::btn));

}  // namespace zb
