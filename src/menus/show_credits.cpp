/*
 * Opens and closes the credits through DropDownWindow, handing it this object and the toggle flag
 * on each call.
 */
#include "menus/show_credits.hpp"

#include "core/drop_down_window.hpp"
#include "data/game_settings.hpp"
#include "platform/registry.hpp"

namespace zb {

void ShowCredits::ShowWindow() {
    // The open height comes from the game settings where they exist, and otherwise from the
    // drop-down window's own default.
    const float open = GameSettings::Instance ? static_cast<float>(GameSettings::Instance->WindowHeight)
                                              : DropDownWindow::kDefaultOpenHeight;
    DropDownWindow::Toggle(object(), toggle, open, kOpenTime, Easing::EaseOutBounce);
}

void ShowCredits::CloseWindow() { DropDownWindow::Close(object(), toggle); }

ZB_COMPONENT(ShowCredits, f.field("toggle", &ShowCredits::toggle)
                              .message("ShowWindow", &ShowCredits::ShowWindow)
                              .message("CloseWindow", &ShowCredits::CloseWindow));

}  // namespace zb
