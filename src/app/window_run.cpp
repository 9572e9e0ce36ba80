#include "app/window_run.hpp"

#include "platform/gfx/graphics.hpp"
#include "platform/gfx/startup_trace.hpp"
#include "platform/log.hpp"
#include "platform/window_runner.hpp"

namespace zb::app {

int runWindowed(std::unique_ptr<GameSession> owned) {
    GameSession& session = *owned;
    gfx::startupMark("loaded");  // the prefs opened and the first scene loaded
    const RunOptions& o = session.options();
    WindowOptions w;
    w.width = o.width;
    w.height = o.height;
    w.maxFrames = o.frames;
    w.screenshotPath = o.screenshotFile;
    w.screenshotFrame = o.screenshotFrame;

    // Replays and recordings count frames, so their game time must advance by the same fixed
    // step as a headless run: a game recorded here replays headless exactly, and back. Their
    // frames never slow to the idle rate, or the game would run at a fraction of its speed.
    const bool fixedStep = !o.inputFile.empty() || !o.recordFile.empty();
    w.idleWhenStill = !fixedStep;

    Engine& engine = session.engine();
    Graphics& graphics = Graphics::of(engine);
    WindowRunner runner(w, graphics.images(), graphics.texts());
    if (!runner.open()) return 1;
    graphics.setRenderer(runner.renderer());
    session.setLiveInput([&runner](InputState& in) { runner.flushInput(in); });

    FrameHooks hooks;
    hooks.update = [&](float dt) {
        session.frame(fixedStep ? kHeadlessStep : dt);
        if (engine.quitRequested()) runner.requestQuit();
    };
    // No frames run in the background, so game time stands still; the store goes to disk.
    hooks.pause = [&session] { session.pause(); };
    hooks.resume = [&session] { session.resume(); };
    int status = runner.run(hooks, nullptr);
    if (!o.screenshotFile.empty() && runner.frame() <= o.screenshotFrame) {
        // The window closed or the game quit first: say so rather than leave no file unexplained.
        log::error("No screenshot: the run ended after {} frames, before frame {}", runner.frame(),
                   o.screenshotFrame);
        status = 1;
    }
    graphics.setRenderer(nullptr);
    session.setLiveInput(nullptr);
    return status;
}

}  // namespace zb::app
