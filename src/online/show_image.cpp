/*
 * Requests the server's image once, on the first frame, and drops the reply. Both the server
 * address and the image secret must be set; if either is empty, nothing is sent and `url` stays
 * unbuilt.
 */
#include "online/show_image.hpp"

#include "online/server_settings.hpp"
#include "platform/http_client.hpp"
#include "platform/registry.hpp"
#include "platform/settings.hpp"

namespace zb {

void ShowImage::onFirstFrame() {
    const std::string base = gameServerBase();
    secretKey = settings().get("gameServerImageSecret");
    if (base.empty() || secretKey.empty()) return;
    url = base + secretKey + "/0";
    if (HttpClient* http = httpService())
        http->get(url, {}, [](const HttpResponse&) {}, HttpOptions{std::chrono::milliseconds(10000), LifeToken(*this)});
}

ZB_COMPONENT(ShowImage, (void)f);

}  // namespace zb
