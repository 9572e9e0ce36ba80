/*
 * Queues the scene held in LoadLevelString when the GoBack message arrives, with no loading
 * indicator placed first.
 */
#include "menus/back_button.hpp"

#include "platform/engine.hpp"
#include "platform/registry.hpp"

namespace zb {

void BackButton::GoBack() { engine().queueScene(LoadLevelString); }

ZB_COMPONENT(BackButton, f.field("LoadLevelString", &BackButton::LoadLevelString)
                             .message("GoBack", &BackButton::GoBack))

}  // namespace zb
