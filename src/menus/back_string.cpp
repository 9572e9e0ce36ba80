/*
 * Polls the escape key every frame and queues the scene held in LoadLevelString, so no button or
 * message is involved.
 */
#include "menus/back_string.hpp"

#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/registry.hpp"
#include "platform/services.hpp"

namespace zb {

void BackString::onFrame() {
    if (input().keyPressed("escape")) engine().queueScene(LoadLevelString);
}

ZB_COMPONENT(BackString, f.field("LoadLevelString", &BackString::LoadLevelString))

}  // namespace zb
