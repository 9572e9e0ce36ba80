#include "menus/loading_screen.hpp"

#include "platform/engine.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/registry.hpp"

namespace zb {

void LoadingScreen::onAfterFrame() {
    if (!engine().isLoadingScene() || loadingTexture.empty()) return;
    Graphics::of(engine()).drawFullScreen(loadingTexture);
    if (!collect) {
        // Our objects free their memory when they are destroyed: there is nothing to collect,
        // only the once-per-three-seconds rhythm to keep.
        collect = true;
        startRoutine(ClearCollect());
    }
}

Routine LoadingScreen::ClearCollect() {
    co_await wait(3);
    collect = false;
}

ZB_COMPONENT(LoadingScreen, f.field("loadingTexture", &LoadingScreen::loadingTexture))

}  // namespace zb
