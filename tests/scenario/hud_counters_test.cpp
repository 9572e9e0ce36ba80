// The HUD's counters in the shipped levels with the most books (level 15's 113, level 30's 171):
// the book count at its widest, every book taken, stays clear of the challah icon beside it, and
// both counters stay on their card.
#include <gtest/gtest.h>

#include "platform/gfx/graphics.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text_mesh.hpp"
#include "scenario/session_run.hpp"
#include "scenario/text_bounds.hpp"

namespace zb {
namespace {

using test::textBounds;

float right(const Rect& r) { return r.x + r.width; }

TEST(HudCounters, AThreeDigitBookCountStaysClearOfTheChallahs) {
    for (const char* level : {"15", "30"}) {
        SCOPED_TRACE(level);
        test::SessionRun run(level);
        Engine& e = run.engine();
        TextMesh* books = e.find("BooksNum")->component<TextMesh>();
        TextMesh* halas = e.find("HalasNum")->component<TextMesh>();
        // Every book and challah of the level taken: "0/113" becomes "113/113".
        auto full = [](TextMesh& t) {
            const std::string total = t.text.substr(t.text.find('/') + 1);
            t.text = total + "/" + total;
        };
        run.frame();
        full(*books);
        full(*halas);
        const Rect icon = e.find("HalaIcon")->component<SpriteRenderer>()->bounds();
        const Rect card = e.find("HudPlate")->component<SpriteRenderer>()->bounds();
        EXPECT_LT(right(textBounds(*books)), icon.x);
        EXPECT_LT(right(textBounds(*halas)), right(card));
        EXPECT_GT(textBounds(*books).x, card.x);
    }
}

}  // namespace
}  // namespace zb
