// The game in the browser's page: the page calls the frames (the browser's animation frame),
// so the session, the runner and its hooks live as long as the page. A few functions are
// exported for the page and its tests: stepping frames by call, and reading where a screen
// target is, which scene runs and what a prefs key holds.
#include <emscripten.h>

#include <cmath>

#include "app/engine_services.hpp"
#include "app/window_run.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/gfx/startup_trace.hpp"
#include "platform/window_runner.hpp"

namespace zb::app {

struct Page {
    std::unique_ptr<GameSession> session;
    std::unique_ptr<WindowRunner> runner;
    FrameHooks hooks;
    bool stepped = false;  // frames come from zolbar_step(), not from the browser
};

Page* page = nullptr;  // the one run of this page

int runWindowed(std::unique_ptr<GameSession> owned) {
    gfx::startupMark("loaded");
    const RunOptions& o = owned->options();
    WindowOptions w;
    w.width = o.width;
    w.height = o.height;
    w.maxFrames = o.frames;
    w.idleWhenStill = false;

    page = new Page;  // for the page's lifetime: nothing after main() would free it
    page->session = std::move(owned);
    GameSession& session = *page->session;
    Graphics& graphics = Graphics::of(session.engine());
    page->runner = std::make_unique<WindowRunner>(w, graphics.images(), graphics.texts());
    WindowRunner& runner = *page->runner;
    if (!runner.open()) return 1;
    graphics.setRenderer(runner.renderer());
    session.setLiveInput([&runner](InputState& in) { runner.flushInput(in); });
    // A replay counts frames: its game time advances by the fixed step, as in a headless run.
    const bool fixedStep = !o.inputFile.empty();
    // A page cannot quit (Escape on the main screen would leave a dead picture): the game
    // plays on until the tab is closed.
    page->hooks.update = [&session, fixedStep](float dt) { session.frame(fixedStep ? kHeadlessStep : dt); };
    page->hooks.pause = [&session] { session.pause(); };
    page->hooks.resume = [&session] { session.resume(); };
    const int status = runner.run(page->hooks, nullptr);
    // A page that asks for it (its tests) moves every frame itself, from the first one on.
    if (status == 0 && EM_ASM_INT({ return Module.zolbarStepped ? 1 : 0; })) {
        page->stepped = true;
        emscripten_pause_main_loop();
    }
    EM_ASM({
        if (Module.zolbarStarted) Module.zolbarStarted();
    });
    return status;
}

}  // namespace zb::app

using zb::app::page;

extern "C" {

// Runs `frames` frames at once, each 1/60 s of game time, with the input that has come in
// (touches, keys) delivered at the next frame's start. The first call stops the frames the
// browser calls, for good: from then on the caller alone moves the game, frame by frame,
// exactly as a headless run does. Returns the number of frames run so far.
EMSCRIPTEN_KEEPALIVE int zolbar_step(int frames) {
    if (!page || !page->runner) return -1;
    if (!page->stepped) {
        page->stepped = true;
        emscripten_pause_main_loop();
    }
    for (int i = 0; i < frames; ++i)
        if (!page->runner->step(page->hooks, nullptr, zb::app::kHeadlessStep)) break;
    return int(page->runner->frame());
}

EMSCRIPTEN_KEEPALIVE int zolbar_frame() {
    return page && page->runner ? int(page->runner->frame()) : -1;
}

// The build index of the scene that runs (-1 for one outside the build list or none yet).
EMSCRIPTEN_KEEPALIVE int zolbar_scene() {
    return page ? page->session->engine().currentScene().buildIndex : -1;
}

// Where a screen target ("PlayButton", "GUI/JumpButton") is, in canvas pixels from the top
// left, packed as x * 65536 + y; -1 when it is not on screen.
EMSCRIPTEN_KEEPALIVE double zolbar_locate(const char* target) {
    if (!page) return -1;
    auto at = zb::app::screenCentreOf(page->session->engine(), target);
    if (!at || at->x < 0 || at->y < 0) return -1;
    return std::round(at->x) * 65536 + std::round(at->y);
}

EMSCRIPTEN_KEEPALIVE int zolbar_pref_int(const char* key, int fallback) {
    return page ? page->session->prefs().readInt(key, fallback) : fallback;
}

}  // extern "C"
