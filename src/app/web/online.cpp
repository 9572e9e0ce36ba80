// The online services in the browser: a page cannot listen on a port, so there is no embedded
// backend. A configured backend (settings given to the page) or the real service is used;
// with none, each online screen says it is offline, as on the desktop when the backend is
// unreachable.
#include <filesystem>

#include "app/online.hpp"
#include "platform/engine.hpp"
#include "platform/facebook_device.hpp"
#include "platform/playfab_client.hpp"
#include "platform/settings.hpp"

namespace zb::app {

void installOnline(Engine& engine, const std::string& prefsFile) {
    auto settings = std::make_shared<Settings>(Settings::load());
    engine.setService<Settings>(settings);

    facebook::DeviceLoginSettings app{settings->get("facebookAppId"), settings->get("facebookClientToken"),
                                      settings->get("facebookGraphHost")};
    if (app.graphHost.empty()) app.graphHost = "https://graph.facebook.com";
    const std::string folder =
        prefsFile.empty() ? std::string() : std::filesystem::path(prefsFile).parent_path().string();
    facebook::installDeviceLogin(engine, [app] { return app; }, folder);

    playfab::Settings title;
    title.titleId = settings->get("playfabTitleId");
    title.apiHost = settings->get("playfabApiHost");
    if (title.apiHost.empty() && !title.titleId.empty()) title.apiHost = "https://" + title.titleId + ".playfabapi.com";
    // No developer secret key: whatever a page holds, its visitors can read. Grants go through
    // the backend's relay, as for any title whose key the game must not hold.
    playfab::installPlayFab(engine, title);
}

}  // namespace zb::app
