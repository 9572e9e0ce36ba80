/*
 * Places the loading sign at the middle of the screen and lets it watch for a failed load. The
 * sign remembers the engine's failure count at creation and compares it every frame; a change
 * swaps in the failure text and starts a routine that later removes the sign. When the load
 * succeeds, none of this runs.
 */
#include "menus/loading_indicator.hpp"

#include "data/game_settings.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/registry.hpp"
#include "platform/screen.hpp"
#include "platform/text_mesh.hpp"

namespace zb {

Vec3 ScreenCentreInWorld() {
    Camera* camera = Camera::primary();
    if (!camera) return {};
    // A depth behind the camera would put the indicator where no camera sees it.
    constexpr float kDepth = 100;
    // The halves are cut to whole pixels: a width of 1081 gives 540.
    return camera->fromScreen(
        {float(Screen::width() / 2), float(Screen::height() / 2), kDepth});
}

void PlaceLoadingIndicator(const Prefab& indicator, const Component& owner, Vec3 p) {
    if (!indicator) return;
    owner.engine().spawn(indicator, p, owner.transform().rotation());
}

void LoadingIndicator::onCreate() {
    // Earlier failures are part of this baseline, so only a later one triggers the sign.
    failuresBefore_ = engine().failedSceneLoads();
}

void LoadingIndicator::onFrame() {
    // failed_ keeps the text change and the routine to a single run, since the count stays
    // different from then on.
    if (failed_ || engine().failedSceneLoads() == failuresBefore_) return;
    failed_ = true;
    log::info("Loading sign: the screen stays ({})", engine().lastSceneLoadError());
    if (Transform* t = transform().find("Text"))
        if (auto* text = t->object().component<TextMesh>()) {
            text->text = failedText;
            text->fontSize = failedFontSize;
            text->Commit();
        }
    startRoutine(TakeDown());
}

Routine LoadingIndicator::TakeDown() {
    co_await wait(showFor);
    // A level button stops the music before it queues a scene, while the main screen's buttons do
    // not, so it is started only if silent.
    if (GameSettings* settings = GameSettings::Instance.get(); settings && !settings->MusicPlaying(0))
        settings->StartLevelAudio(0);
    engine().destroy(&object());
}

ZB_COMPONENT(LoadingIndicator, f.field("failedText", &LoadingIndicator::failedText)
                                   .field("failedFontSize", &LoadingIndicator::failedFontSize)
                                   .field("showFor", &LoadingIndicator::showFor))

}  // namespace zb
