/*
 * Runs the shared loader's creation, then publishes itself under the hopper type too.
 */
#include "hopper/mission_loader_hopper.hpp"

#include "platform/registry.hpp"

namespace zb {

void MissionLoaderHopper::onCreate() {
    MissionLoader::onCreate();
    Instance = this;
}
ZB_COMPONENT(MissionLoaderHopper, f.inherits<MissionLoader>());

}  // namespace zb
