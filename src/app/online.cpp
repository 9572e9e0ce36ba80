#include "app/online.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "backend.hpp"
#include "password.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/playfab_client.hpp"
#include "platform/resources.hpp"
#include "platform/settings.hpp"

namespace zb::app {

namespace {

// The embedded backend's title: the catalogue of the game's items, shipped with the assets. Its
// secret key is made up at each start and never leaves the process: the game grants through the
// relay, as it would with a real title whose key it must not hold.
server::BackendConfig embeddedTitle() {
    server::BackendConfig config;
    const std::string file = resources::root() + "/online/title.json";
    if (auto read = resources::readFile(file, 1 << 20); read.bytes) {
        try {
            config = server::BackendConfig::fromJson(nlohmann::json::parse(*read.bytes));
        } catch (const std::exception& e) {
            log::error("{}: {}", file, e.what());
        }
    } else {
        log::error("{} {}", file, read.error);
    }
    config.secretKey = server::randomKey();
    return config;
}

}  // namespace

void installOnline(Engine& engine, const std::string& prefsFile) {
    const Settings settings = Settings::load();
    playfab::Settings title;
    title.titleId = settings.get("playfabTitleId");
    title.apiHost = settings.get("playfabApiHost");
    if (title.apiHost.empty() && !title.titleId.empty()) title.apiHost = "https://" + title.titleId + ".playfabapi.com";
    title.secretKey = settings.get("playfabSecretKey");
    auto client = playfab::installPlayFab(engine, title);
    if (title.configured()) return;

    std::filesystem::path folder = std::filesystem::path(prefsFile).parent_path();
    const std::string db = prefsFile.empty() ? std::string(":memory:") : (folder / "backend.sqlite").string();
    client->setFallback([&engine, db] {
        playfab::Settings local;
        try {
            auto backend = std::make_shared<server::Backend>(embeddedTitle(), db);
            if (backend->start()) {
                local.titleId = backend->config().titleId;
                local.apiHost = backend->url();
                engine.setService<server::Backend>(backend);
                log::info("online: the game's own backend answers on {}", local.apiHost);
            } else {
                log::error("online: the game's own backend cannot listen on loopback; playing offline");
            }
        } catch (const std::exception& e) {
            log::error("online: the game's own backend cannot start ({}); playing offline", e.what());
        }
        return local;
    });
}

}  // namespace zb::app
