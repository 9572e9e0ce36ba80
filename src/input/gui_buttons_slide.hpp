// GuiButtonsSlide: the level's one switchboard for sliding the five on-screen buttons in and out.
#pragma once

#include "level/hero_links.hpp"
#include "platform/object.hpp"

namespace zb {

class GuiResize;

class GuiButtonsSlide : public HeroButtons {
  public:
    static inline Ref<GuiButtonsSlide> Instance;

    // Found at start under "GUI/JumpButton", "GUI/SlideButton", "GUI/HitButton",
    // "GUI/PauseButton" and "GUI/RestartButton".
    Ref<GuiResize> GuiResizeJump;
    Ref<GuiResize> GuiResizeSlide;
    Ref<GuiResize> GuiResizeHit;
    Ref<GuiResize> GuiResizePause;
    Ref<GuiResize> GuiResizeRestart;

    void onCreate() override;
    void onFirstFrame() override;

    void SlideUp() override;    // all five slide into view (those enabled)
    void SlideDown() override;  // all five slide out of view
    void EnableJump();
    void EnableSlide();
    void EnableHit();
    // Slides the button out but leaves it available (Messiah mode).
    void DisableSlide();
    void DisableHit();
};

}  // namespace zb
