// One frame's drawing: world sprites and texts, screen images and a full-screen picture.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/image_cache.hpp"
#include "platform/gfx/text_cache.hpp"
#include "platform/math.hpp"

namespace zb::gfx {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A picture centred on a world point. A null image draws nothing (its resource was missing).
struct SpriteDraw {
    Image* image = nullptr;
    Vec3 center;
    Vec2 size;           // world units
    float rotation = 0;  // degrees about z, counter-clockwise
    Color color;
    bool flipX = false, flipY = false;
    int sortingOrder = 0;  // decides before depth: a higher order is drawn later (in front)
    int layer = 0;
    Rect clip;             // screen pixels it may cover (a scroll area's window); empty: all

    bool operator==(const SpriteDraw&) const = default;
};

// A text placed with its anchor point on a world point. The font is set at `fontSize` pixels and
// each of those pixels covers `characterSize` world units.
struct TextDraw {
    std::string font;
    int fontSize = 32;
    float characterSize = 1;
    std::string text;
    Vec3 position;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Left;
    float rotation = 0;
    Color color;
    int sortingOrder = 0;
    int layer = 0;
    Rect clip;  // as for sprites

    bool operator==(const TextDraw&) const = default;
};

// A picture over a rectangle of screen pixels (bottom-left origin); larger depth is in front.
struct ScreenImageDraw {
    Image* image = nullptr;
    Rect pixels;
    Color color;
    float depth = 0;

    bool operator==(const ScreenImageDraw&) const = default;
};

// A widget: a filled rectangle of screen pixels, a part of it filled in a second colour (a
// slider's bar) and a line of text centred in it. Drawn after the screen images.
struct WidgetDraw {
    Rect pixels;
    Color background;
    float fill = 1;  // fraction of the width drawn in `background`; the rest at half alpha
    std::string text;
    std::string font;
    int fontSize = 28;
    Color textColor;

    bool operator==(const WidgetDraw&) const = default;
};

struct DrawList {
    std::vector<SpriteDraw> sprites;
    std::vector<TextDraw> texts;
    std::vector<ScreenImageDraw> screenImages;
    std::vector<WidgetDraw> widgets;
    Image* fullScreen = nullptr;  // drawn over everything (the loading picture)

    bool operator==(const DrawList&) const = default;

    void clear() {
        sprites.clear();
        texts.clear();
        screenImages.clear();
        widgets.clear();
        fullScreen = nullptr;
    }
};

// The world rectangle a text block of `measuredPixels` covers when anchored at `position`
// (before rotation). Pure arithmetic, so headless runs know where texts stand.
Rect TextWorldRect(Vec2 measuredPixels, float characterSize, Vec3 position, TextAnchor anchor);

}  // namespace zb::gfx
