/*
 * Opens web addresses through SDL, or through a replacement function when one is set. The scheme
 * check comes first, so it binds the replacement too.
 */
#include "platform/browser.hpp"

#include <SDL_error.h>
#include <SDL_misc.h>

#include "platform/http_client.hpp"
#include "platform/log.hpp"

namespace zb::browser {

namespace {
// A static inside the function is built on first use, so other static initialisers may already
// call setOpener.
std::function<void(const std::string&)>& opener() {
    static std::function<void(const std::string&)> f;
    return f;
}
}  // namespace

bool OpenURL(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        log::error("browser: refused to open an address that is not a web page");
        return false;
    }
    // Only the redacted form of the address reaches the log.
    log::info("browser: opening {}", HttpClient::redactUrl(url));
    if (opener()) {
        opener()(url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        log::error("browser: cannot open the system browser ({})", SDL_GetError());
        return false;
    }
    return true;
}

void setOpener(std::function<void(const std::string&)> f) { opener() = std::move(f); }

}  // namespace zb::browser
