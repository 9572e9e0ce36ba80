/*
 * Passes slide requests from the level to the buttons' GuiResize components. The methods here only
 * set flags; the movement happens later, in each button's own onFrame. The references are looked
 * up once in onFirstFrame, so requests are valid only after that.
 */
#include "input/gui_buttons_slide.hpp"

#include "input/gui_resize.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"

namespace zb {

namespace {

// A missing object and an object without a GuiResize both give a null reference.
Ref<GuiResize> findResize(Engine& engine, const char* path) {
    Object* o = engine.find(path);
    return o ? Ref<GuiResize>(o->component<GuiResize>()) : Ref<GuiResize>();
}

// btnEnable has to be set as well, because GuiResize::onFrame ignores slide requests while it is
// false.
void slideIn(GuiResize& b) {
    b.btnEnable = true;
    b.slideUp = true;
}

}  // namespace

// Registered under both types, so code that knows only the HeroButtons interface reaches the same
// object.
void GuiButtonsSlide::onCreate() {
    Instance = this;
    HeroButtons::Instance = this;
}

void GuiButtonsSlide::onFirstFrame() {
    GuiResizeJump = findResize(engine(), "GUI/JumpButton");
    GuiResizeSlide = findResize(engine(), "GUI/SlideButton");
    GuiResizeHit = findResize(engine(), "GUI/HitButton");
    GuiResizePause = findResize(engine(), "GUI/PauseButton");
    GuiResizeRestart = findResize(engine(), "GUI/RestartButton");
}

// A button whose btnEnable is false does not move now, but its flag stays set and takes effect
// once it is enabled.
void GuiButtonsSlide::SlideUp() {
    GuiResizeJump->slideUp = true;
    GuiResizeSlide->slideUp = true;
    GuiResizeHit->slideUp = true;
    GuiResizePause->slideUp = true;
    GuiResizeRestart->slideUp = true;
}

void GuiButtonsSlide::SlideDown() {
    GuiResizeJump->slideDown = true;
    GuiResizeSlide->slideDown = true;
    GuiResizeHit->slideDown = true;
    GuiResizePause->slideDown = true;
    GuiResizeRestart->slideDown = true;
}

void GuiButtonsSlide::EnableJump() {
    slideIn(*GuiResizeJump);
}
void GuiButtonsSlide::EnableSlide() {
    slideIn(*GuiResizeSlide);
}
void GuiButtonsSlide::EnableHit() {
    slideIn(*GuiResizeHit);
}
// btnEnable stays true, so a later SlideUp brings the button back without another EnableSlide.
void GuiButtonsSlide::DisableSlide() {
    GuiResizeSlide->slideDown = true;
}
void GuiButtonsSlide::DisableHit() {
    GuiResizeHit->slideDown = true;
}

ZB_COMPONENT(GuiButtonsSlide, f.message("SlideUp", &GuiButtonsSlide::SlideUp)
                                  .message("SlideDown", &GuiButtonsSlide::SlideDown)
                                  .message("EnableJump", &GuiButtonsSlide::EnableJump)
                                  .message("EnableSlide", &GuiButtonsSlide::EnableSlide)
                                  .message("EnableHit", &GuiButtonsSlide::EnableHit)
                                  .message("DisableSlide", &GuiButtonsSlide::DisableSlide)
                                  .message("DisableHit", &GuiButtonsSlide::DisableHit));

}  // namespace zb
