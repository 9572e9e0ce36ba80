// A text in the world (the HUD's counters, menu labels): set the text, then Commit() to show it.
#pragma once

#include <string>

#include "platform/gfx/draw_list.hpp"
#include "platform/object.hpp"

namespace zb {

// The font is set at `fontSize` pixels, each covering `characterSize` world units (times the
// object's y scale); the anchor point of the text block sits on the object's position.
class TextMesh : public Component {
  public:
    std::string text;
    std::string font;  // a font file in assets/fonts without ".ttf"; empty = DejaVuSans
    int fontSize = 32;
    float characterSize = 1;
    Color color;
    std::string anchor = "MiddleCenter";  // UpperLeft ... LowerRight
    std::string alignment = "Left";       // Left, Center, Right (lines within the block)
    int sortingOrder = 0;

    // Shows the current `text`; until then the last committed text stays on screen.
    void Commit() { shown_ = text; }
    const std::string& shownText() const { return shown_; }

    Rect bounds() const;  // world rectangle of the shown text (unturned)
    bool isVisible() const;
    bool drawInfo(gfx::TextDraw& out) const;

    void onCreate() override;  // commits the text the scene gave
    void onDestroyed() override;

  private:
    std::string shown_;
};

gfx::TextAnchor ParseTextAnchor(const std::string& name);
gfx::TextAlignment ParseTextAlignment(const std::string& name);

}  // namespace zb
