#include "menus/debug_object.hpp"

#include "menus/debug_game.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"

namespace zb {

void DebugObject::onCreate() {
    object().setLive(false);
    // The switch may sit on an object built after this one; then it has not published itself yet.
    DebugGame* game = DebugGame::Instance.get();
    if (!game) game = engine().findComponent<DebugGame>();
    if (game && (game->debug || DebugGame::forcedOn)) object().setLive(true);
}

void DebugObject::LoadScreenStart() { engine().queueScene("StoryScreenBegin"); }

void DebugObject::LoadScreenEnd() { engine().queueScene("StoryScreenEnd"); }

ZB_COMPONENT(DebugObject, f.message("LoadScreenStart", &DebugObject::LoadScreenStart)
                              .message("LoadScreenEnd", &DebugObject::LoadScreenEnd));

}  // namespace zb
