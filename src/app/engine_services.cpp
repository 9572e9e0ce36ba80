#include "app/engine_services.hpp"

#include "platform/audio_source.hpp"
#include "platform/camera.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/http_client.hpp"
#include "platform/screen.hpp"
#include "platform/screen_image.hpp"
#include "platform/tween.hpp"
#include "platform/widgets.hpp"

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
    if (auto at = ScreenImage::windowCentreOf(engine, target)) return at;
    // A button in the world (a menu's sprite with a collider): where the camera that draws its
    // layer shows the object's position.
    Object* o = engine.find(target);
    if (!o || !o->isLive()) return std::nullopt;
    // A widget (the sign-in and leaderboard screens): the centre of its screen rectangle.
    if (const Widget* w = o->component<Widget>()) {
        Rect r = w->screenRect();
        return Screen::toWindow({r.x + r.width / 2, r.y + r.height / 2});
    }
    for (const Camera* c : Graphics::of(engine).cameras()) {
        if (!c->isRunning() || !c->view().drawsLayer(o->layer)) continue;
        Vec3 p = c->toScreen(o->transform.position());
        return Screen::toWindow({p.x, p.y});
    }
    return std::nullopt;
}

}  // namespace zb::app
