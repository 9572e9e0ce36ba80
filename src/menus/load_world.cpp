/*
 * Queues whatever the Level field holds when the LoadThisWorld message arrives, with no loading
 * indicator.
 */
#include "menus/load_world.hpp"

#include "platform/engine.hpp"
#include "platform/registry.hpp"

namespace zb {

void LoadWorld::LoadThisWorld() { engine().queueScene(Level); }

ZB_COMPONENT(LoadWorld,
             f.field("Level", &LoadWorld::Level).message("LoadThisWorld", &LoadWorld::LoadThisWorld));

}  // namespace zb
