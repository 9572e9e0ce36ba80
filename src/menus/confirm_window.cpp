/*
 * Opens and closes a drop-down window through the shared DropDownWindow helpers, handing them this
 * object and the `toggle` flag on both paths.
 */
#include "menus/confirm_window.hpp"

#include "core/drop_down_window.hpp"
#include "data/game_settings.hpp"
#include "platform/registry.hpp"

namespace zb {

void ConfirmWindow::ShowWindow() {
    // The settings supply the open height when they exist; without them the default keeps the
    // window usable.
    const float open = GameSettings::Instance ? static_cast<float>(GameSettings::Instance->WindowHeight)
                                              : DropDownWindow::kDefaultOpenHeight;
    DropDownWindow::Toggle(object(), toggle, open);
}

void ConfirmWindow::CloseWindow() { DropDownWindow::Close(object(), toggle); }

ZB_COMPONENT(ConfirmWindow, f.field("toggle", &ConfirmWindow::toggle)
                                .message("ShowWindow", &ConfirmWindow::ShowWindow)
                                .message("CloseWindow", &ConfirmWindow::CloseWindow));

}  // namespace zb
