#include "app/engine_services.hpp"

#include "platform/audio_source.hpp"

namespace zb::app {

void installEngineServices(Engine& engine, const RunOptions& options) {
    // A headless run keeps the same playing state without touching the sound card.
    Audio::Config audio;
    audio.openDevice = !options.headless;
    installAudio(engine, std::move(audio));
}

std::optional<Vec2> screenCentreOf(Engine& engine, const std::string& target) {
    (void)engine;
    (void)target;
    return std::nullopt;
}

}  // namespace zb::app
