#include "app/online.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "backend.hpp"
#include "password.hpp"
#include "platform/engine.hpp"
#include "platform/facebook_device.hpp"
#include "platform/log.hpp"
#include "platform/playfab_client.hpp"
#include "platform/resources.hpp"
#include "platform/settings.hpp"

namespace zb::app {

namespace {

// The embedded backend's title: the catalogue of the game's items, shipped with the assets. Its
// secret keys are made up at each start and never leave the process: the game grants through
// the title's own function, as it would with a real title whose key it must not hold.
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
    config.gameServerSigningKey = server::randomHex(12);
    config.gameServerImageSecret = server::randomHex(17) + "_";
    // No stand-in for Facebook: approving a code as anyone is for tests, so without a Facebook
    // app of its own the game's Facebook sign-in reports itself unavailable.
    config.facebook = {};
    return config;
}

// The game's own backend, started the first time a service asks for its address.
struct Embedded {
    std::string db;
    std::shared_ptr<server::Backend> backend;
    bool tried = false;

    server::Backend* get() {
        if (tried) return backend.get();
        tried = true;
        try {
            auto b = std::make_shared<server::Backend>(embeddedTitle(), db);
            if (b->start()) {
                backend = b;
                log::info("online: the game's own backend answers on {}", b->url());
            } else {
                log::error("online: the game's own backend cannot listen on loopback; playing offline");
            }
        } catch (const std::exception& e) {
            log::error("online: the game's own backend cannot start ({}); playing offline", e.what());
        }
        return backend.get();
    }
};

// Facebook's device login with the configured app on Facebook's Graph host; without an app it
// reports itself unavailable.
void installFacebook(Engine& engine, const Settings& settings, const std::string& prefsFile) {
    facebook::DeviceLoginSettings app{settings.get("facebookAppId"), settings.get("facebookClientToken"),
                                      settings.get("facebookGraphHost")};
    if (app.graphHost.empty()) app.graphHost = "https://graph.facebook.com";
    if (app.appId.empty() || app.clientToken.empty()) app = {};
    const std::string folder =
        prefsFile.empty() ? std::string() : std::filesystem::absolute(prefsFile).parent_path().string();
    facebook::installDeviceLogin(engine, [app] { return app; }, folder);
}

}  // namespace

void installOnline(Engine& engine, const std::string& prefsFile) {
    auto settings = std::make_shared<Settings>(Settings::load());
    engine.setService<Settings>(settings);
    auto embedded = std::make_shared<Embedded>();
    embedded->db = prefsFile.empty() ? std::string(":memory:")
                                     : (std::filesystem::path(prefsFile).parent_path() / "backend.sqlite").string();
    engine.setService<Embedded>(embedded);

    if (settings->get("gameServerUrl").empty()) {
        std::weak_ptr<Embedded> weak = embedded;
        auto from = [weak](auto field) {
            return [weak, field]() -> std::string {
                auto e = weak.lock();
                server::Backend* b = e ? e->get() : nullptr;
                return b ? field(*b) : std::string();
            };
        };
        settings->setFallback("gameServerUrl", from([](server::Backend& b) { return b.url() + "/game/"; }));
        settings->setFallback("gameServerSigningKey",
                              from([](server::Backend& b) { return b.config().gameServerSigningKey; }));
        settings->setFallback("gameServerImageSecret",
                              from([](server::Backend& b) { return b.config().gameServerImageSecret; }));
    }

    installFacebook(engine, *settings, prefsFile);

    playfab::Settings title;
    title.titleId = settings->get("playfabTitleId");
    title.apiHost = settings->get("playfabApiHost");
    if (title.apiHost.empty() && !title.titleId.empty()) title.apiHost = "https://" + title.titleId + ".playfabapi.com";
    title.secretKey = settings->get("playfabSecretKey");
    auto client = playfab::installPlayFab(engine, title);
    if (title.configured()) return;
    std::weak_ptr<Embedded> weak = embedded;
    client->setFallback([weak] {
        playfab::Settings local;
        auto e = weak.lock();
        if (server::Backend* b = e ? e->get() : nullptr) {
            local.titleId = b->config().titleId;
            local.apiHost = b->url();
        }
        return local;
    });
}

}  // namespace zb::app
