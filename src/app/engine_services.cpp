#include "app/engine_services.hpp"

#include "platform/audio_source.hpp"
#include "platform/http_client.hpp"
#include "platform/screen_image.hpp"
#include "platform/tween.hpp"

namespace zb::app {

void installEngineServices(Engine& engine, const RunOptions& options) {
    // A headless run keeps the same playing state without touching the sound card.
    Audio::Config audio;
    audio.openDevice = !options.headless;
    installAudio(engine, std::move(audio));
    installTweens(engine);
    installHttp(engine);
}

std::optional<Vec2> screenCentreOf(Engine& engine, const std::string& target) {
    return ScreenImage::windowCentreOf(engine, target);
}

}  // namespace zb::app
