/*
 * Asks the Manager to open the end menu when the object named "Player" enters the zone.
 */
#include "world/end_level_trigger.hpp"

#include "level/manager.hpp"
#include "platform/colliders.hpp"
#include "platform/registry.hpp"

namespace zb {

void EndLevelTrigger::onOverlapBegin(Collider& other) {
    if (other.object().name == "Player") Manager::Instance->StartMenuEnd();
}

ZB_COMPONENT(EndLevelTrigger)

}  // namespace zb
