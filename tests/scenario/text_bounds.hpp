// The world rectangle a text mesh fills, for the tests that check what texts cover and where.
#pragma once

#include <cmath>

#include "platform/gfx/draw_list.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/text_mesh.hpp"

namespace zb::test {

// The rectangle of the text the scene gave it, whether or not its object is active yet.
inline Rect textBounds(const TextMesh& t) {
    Vec2 px = Graphics::of(t.engine()).texts().measure(t.font, t.fontSize, t.text);
    return gfx::TextWorldRect(px, t.characterSize * std::abs(t.transform().worldScale().y),
                              t.transform().position(), ParseTextAnchor(t.anchor));
}

}  // namespace zb::test
