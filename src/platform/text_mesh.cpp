/*
 * Turns a text component's committed text and its transform into what the drawing service needs: a
 * draw record, a world rectangle and a visibility answer. Creation commits the text and joins the
 * service; destruction leaves it. drawInfo() is the base: bounds() measures the record it fills,
 * and isVisible() turns that rectangle and tests it against the cameras.
 */
#include "platform/text_mesh.hpp"

#include <array>
#include <cmath>
#include <string_view>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/gfx/graphics.hpp"

namespace zb {

gfx::TextAnchor ParseTextAnchor(const std::string& name) {
    // A name's position here is cast to the enum value, so "UpperRight" gives 2: keep both in the
    // same order.
    static constexpr std::array<std::string_view, 9> kNames{
        "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return gfx::TextAnchor(i);
    return gfx::TextAnchor::MiddleCenter;
}

gfx::TextAlignment ParseTextAlignment(const std::string& name) {
    if (name == "Center") return gfx::TextAlignment::Center;
    if (name == "Right") return gfx::TextAlignment::Right;
    return gfx::TextAlignment::Left;
}

bool TextMesh::drawInfo(gfx::TextDraw& out) const {
    if (shown_.empty()) return false;
    out.font = font;
    out.fontSize = fontSize;
    // A mirrored object still gets a positive size: characterSize 0.5 at y scale -2 gives 1.
    out.characterSize = characterSize * std::abs(transform().worldScale().y);
    out.text = shown_;
    out.position = transform().position();
    out.anchor = ParseTextAnchor(anchor);
    out.alignment = ParseTextAlignment(alignment);
    out.rotation = ZAngleOf(transform().rotation());
    out.color = color;
    out.sortingOrder = sortingOrder;
    out.layer = object().layer;
    return true;
}

Rect TextMesh::bounds() const {
    gfx::TextDraw d;
    if (!drawInfo(d)) return {};
    Vec2 px = Graphics::of(engine()).texts().measure(d.font, d.fontSize, d.text);
    return gfx::TextWorldRect(px, d.characterSize, d.position, d.anchor);
}

bool TextMesh::isVisible() const {
    if (!isRunning() || shown_.empty()) return false;
    // Turned about the object's position, where the anchor sits, and not about the block's centre.
    Rect b = RotatedBounds(bounds(), ZAngleOf(transform().rotation()),
                           {transform().position().x, transform().position().y});
    return Graphics::of(engine()).visibleToAnyCamera(b, transform().position().z,
                                                     object().layer);
}

void TextMesh::onCreate() {
    Commit();
    Graphics::of(engine()).add(this);
}
void TextMesh::onDestroyed() {
    Graphics::of(engine()).remove(this);
}

}  // namespace zb
