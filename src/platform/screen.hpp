// The screen: its size in pixels and screen-space rectangles anchored to it (origin bottom-left, y
// up).
#pragma once

#include "platform/math.hpp"

namespace zb {

// Screen points are pixels from the bottom-left corner with y growing upward, as touches and
// screen images use them. Window pixels (replay files, SDL events) start at the top-left corner.
struct Screen {
    static int width();
    static int height();
    static Vec2 size() { return {float(width()), float(height())}; }
    // Set by the window runner on every resize and by headless runs from their size option.
    static void setSize(int width, int height);

    static Vec2 fromWindow(Vec2 windowPixel) { return {windowPixel.x, height() - windowPixel.y}; }
    static Vec2 toWindow(Vec2 screenPoint) { return {screenPoint.x, height() - screenPoint.y}; }
};

// A pixel rectangle placed relative to an anchor point. The anchor is in viewport units
// (0..1 of the screen, bottom-left origin); the inset is in pixels from that point, so an
// inset with negative y starts below the anchor (below the screen when the anchor is at 0).
struct ScreenRect {
    Vec2 anchor{0, 0};
    Rect pixelInset;

    Rect resolve(Vec2 screenSize) const {
        return {anchor.x * screenSize.x + pixelInset.x, anchor.y * screenSize.y + pixelInset.y,
                pixelInset.width, pixelInset.height};
    }
    // Edges count as inside, so a tap on the border of a button still hits it.
    bool HitTest(Vec2 screenPoint, Vec2 screenSize) const {
        return resolve(screenSize).contains(screenPoint);
    }
};

}  // namespace zb
