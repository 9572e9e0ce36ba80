/*
 * Prepares the game server's addresses and the share texts, then sends one settings request.
 * onCreate fills empty fields from the settings, builds the URLs from them, copies the default
 * texts to the working lists, and only then asks the server. The reply comes later through a
 * callback that keeps the raw body and, if it is a JSON object, the parsed members. Readers should
 * wait for settingsSettled(), which says that the request is over, not that it succeeded.
 */
#include "online/server_settings.hpp"

#include "platform/http_client.hpp"
#include "platform/log.hpp"
#include "platform/md5.hpp"
#include "platform/registry.hpp"
#include "platform/settings.hpp"

namespace zb {

// Callers append paths directly, so "host/game" becomes "host/game/". An empty address stays
// empty, which lets callers test for having no server.
std::string gameServerBase() {
    std::string base = settings().get("gameServerUrl");
    if (!base.empty() && base.back() != '/') base += '/';
    return base;
}

std::string ServerSettings::Md5Sum(const std::string& text) {
    return md5Hex(text);
}

void ServerSettings::onCreate() {
    // This static flag is not cleared when the component goes, so CountStartTap keeps counting in
    // later scenes.
    created_ = true;
    Instance = this;
    const std::string base = gameServerBase();
    // A value set on the component wins; the settings fill only what is empty. The key must be
    // final before urlSettings is built, because its digest goes into that address.
    if (secretKey.empty()) secretKey = settings().get("gameServerSigningKey");
    if (FacebookPostLink.empty()) FacebookPostLink = settings().get("gamePageUrl");
    if (FacebookPostPictureURL.empty()) FacebookPostPictureURL = settings().get("sharePictureUrl");
    if (FacebookPostDescription.empty()) FacebookPostDescription = settings().get("shareDescription");
    urlBooks = base + "books/getbooks/";
    urlSettings = base + "settings/settings/signature/" + Md5Sum(secretKey);
    // The working lists are copies, so changing them leaves the defaults intact.
    ShareText = ShareTextDefault;
    FacebookPostsEnd = FacebookPostsEndDefault;
    FacebookPostsDead = FacebookPostsDeadDefault;
    FacebookPostsMain = FacebookPostsMainDefault;

    response.clear();
    HttpClient* http = httpService();
    if (base.empty() || !http) {
        // With no address or no HTTP client nothing is sent, so the state is settled here;
        // otherwise code waiting for settingsSettled() would wait forever.
        settled_ = true;
        return;
    }
    // The callback captures a raw `this` and relies on the LifeToken in the options, which ties
    // the request to this component; keep the two together.
    http->get(
        urlSettings, {},
        [this](const HttpResponse& r) {
            // Set before the status check, so a failed request counts as settled too.
            settled_ = true;
            if (!r.ok()) {
                // The status code is logged when there is no error text, as with a server that
                // answered with a failure.
                log::warning("game server: no settings ({})", r.error.empty() ? std::to_string(r.status) : r.error);
                return;
            }
            // Kept even if the body turns out not to be JSON.
            response = r.body;
            // Our server's reply is a JSON object; its "UpdateMessage" feeds the pop-up.
            auto j = r.json();
            // A reply that does not parse or is not an object leaves settingsFromServer and
            // UpdateMessage as they were. An "UpdateMessage" that is not an object is skipped in
            // the same way.
            if (j && j->is_object()) {
                settingsFromServer = *j;
                if (auto it = j->find("UpdateMessage"); it != j->end() && it->is_object()) UpdateMessage = *it;
            }
        },
        HttpOptions{std::chrono::milliseconds(10000), LifeToken(*this)});
}

ZB_COMPONENT(ServerSettings, f.field("secretKey", &ServerSettings::secretKey)
                                 .field("ShareTextDefault", &ServerSettings::ShareTextDefault)
                                 .field("FacebookPostsEndDefault", &ServerSettings::FacebookPostsEndDefault)
                                 .field("FacebookPostsDeadDefault", &ServerSettings::FacebookPostsDeadDefault)
                                 .field("FacebookPostsMainDefault", &ServerSettings::FacebookPostsMainDefault)
                                 .field("FacebookPostLink", &ServerSettings::FacebookPostLink)
                                 .field("FacebookPostLinkName", &ServerSettings::FacebookPostLinkName)
                                 .field("FacebookPostPictureURL", &ServerSettings::FacebookPostPictureURL)
                                 .field("FacebookPostDescription", &ServerSettings::FacebookPostDescription)
                                 .field("ShowAds", &ServerSettings::ShowAds)
                                 .field("ChartBoostNumber", &ServerSettings::ChartBoostNumber)
                                 .message("AddAdCount", &ServerSettings::AddAdCount)
                                 .message("UserAddBooks", &ServerSettings::UserAddBooks));

}  // namespace zb
