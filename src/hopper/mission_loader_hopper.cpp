/*
 * Publishes the mission loader under its own type once the base Awake has run.
 */
#include "hopper/mission_loader_hopper.hpp"

#include "platform/registry.hpp"

namespace zb {

void MissionLoaderHopper::Awake() {
    MissionLoader::Awake();
    Instance = this;
}
ZB_COMPONENT(MissionLoaderHopper, f.inherits<MissionLoader>());

}  // namespace zb
