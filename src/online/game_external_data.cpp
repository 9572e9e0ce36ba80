/*
 * Publishes itself as Instance when created and fills in each store address from the settings only
 * where the component's own field was left empty.
 */
#include "online/game_external_data.hpp"

#include "platform/registry.hpp"
#include "platform/settings.hpp"

namespace zb {

void GameExternalData::onCreate() {
    Instance = this;
    if (AndroidGameUrl.empty()) AndroidGameUrl = settings().get("androidGameUrl");
    if (IOSGameUrl.empty()) IOSGameUrl = settings().get("iosGameUrl");
}

ZB_COMPONENT(GameExternalData, f.field("AndroidGameUrl", &GameExternalData::AndroidGameUrl)
                                   .field("IOSGameUrl", &GameExternalData::IOSGameUrl));

}  // namespace zb
