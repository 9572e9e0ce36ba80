/*
 * Publishes the scene's debug switch through Instance; forcedOn can turn it on but never off.
 */
#include "menus/debug_game.hpp"

#include "platform/registry.hpp"

namespace zb {

void DebugGame::onCreate() {
    Instance = this;
    if (forcedOn) debug = true;
}

ZB_COMPONENT(DebugGame, f.field("debug", &DebugGame::debug));

}  // namespace zb
