// Drawing cost in a window (run under Xvfb): 300 sprites, 30 text meshes, 10 screen images and
// a zooming camera at 1280x720. Reports frame time median and p99, the time to the first
// presented frame, the CPU used per second when paced at 60 fps, and peak RSS.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/log.hpp"
#include "platform/screen.hpp"
#include "platform/screen_image.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text_mesh.hpp"
#include "platform/window_runner.hpp"

namespace zb {
namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// User and system time of the whole process, every thread included. The total counts from process
// start, so only the difference between two calls means anything.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Linux gives ru_maxrss in kilobytes, hence the division by 1024. It is a high-water mark that
// never falls: a benchmark run later in the same process reports at least the peak of those before
// it.
double peakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// Zooms between 1 and 0.7 like the game camera, while texts change like the HUD's counters.
struct Busy : Component {
    // Must be set before the first frame: onFrame uses it without a null check.
    Camera* camera = nullptr;
    // Only the 24 world texts; the six HUD texts keep their place and their wording.
    std::vector<TextMesh*> texts;
    long frame = 0;
    void onFrame() override {
        ++frame;
        // One zoom cycle takes 2π / 0.02, about 314 frames, so a 600-frame run sees nearly two.
        // The steps here go by frame and not by elapsed time, so a slow machine gets the same
        // sequence of scenes as a fast one.
        camera->zoomFactor = 0.85f + 0.15f * std::cos(float(frame) * 0.02f);
        camera->transform().localPosition.x += 380.0f / 60;
        for (size_t i = 0; i < texts.size(); ++i) {
            // Staggered by index so that two or three of the 24 texts change in each frame rather
            // than all in every tenth. In frame 10 texts 0, 10 and 20 change, to 100, 110 and 120.
            if ((frame + long(i)) % 10 == 0) {
                texts[i]->text = "Score: " + std::to_string(frame * 10 + long(i));
                texts[i]->Commit();
            }
            texts[i]->transform().localPosition.x += 380.0f / 60;
        }
    }
};

void buildScene(Engine& engine) {
    // A level's mix: four background layers behind many small pickups, figures and parts.
    const char* backgrounds[] = {"Sprites/Background/Sky", "Sprites/Background/Far",
                                 "Sprites/Background/Mid", "Sprites/Background/Near"};
    const char* art[] = {"Sprites/Book",
                         "Sprites/Hala",
                         "Sprites/Borvik/head",
                         "Sprites/Borvik/torso",
                         "Sprites/Donkey/Donky_body",
                         "Sprites/Borvik/hand",
                         "Sprites/Rabbi/body",
                         "Images/Gui/Heart"};
    const char* gui[] = {"Images/Gui/JumpOn", "Images/Gui/HitOn", "Images/Gui/SlideOn",
                         "Images/Gui/Pause", "Images/Gui/RestartOn"};
    auto& cam = engine.CreateObject("Main Camera");
    cam.transform.localPosition = {0, 0, -10};
    auto& camera = cam.attach<Camera>();
    auto& guiCam = engine.CreateObject("GuiCamera");
    // The HUD has its own place around x = 10,000, far from the world sprites; the main camera
    // travels only about 3,800 units in 600 frames.
    guiCam.transform.localPosition = {10000, 0, -10};
    guiCam.attach<Camera>().guiCamera = true;
    guiCam.component<Camera>()->depth = 1;

    // Positions and angles come from the index, not from a random source, so each run draws the
    // same scene. Sprite 50 lands at x = 150 - 850 = -700, y = 850 - 450 = 400, depth 20, turned
    // by 10 degrees.
    for (int i = 0; i < 300; ++i) {
        auto& o = engine.CreateObject("Sprite" + std::to_string(i), &cam);
        // Parented to the camera so the moving camera keeps all 300 in view.
        o.transform.localPosition = {float((i * 37) % 1700) - 850, float((i * 53) % 900) - 450,
                                     float(10 + i % 40)};
        o.transform.localRotation = Quat::fromAngles(0, 0, float((i * 29) % 360));
        auto& s = o.attach<SpriteRenderer>();
        s.sprite = art[i % 8];
        // The first four become the backgrounds, at depths 900 down to 600, behind the others at
        // 10 to 49. The alpha and flip lines below still apply to them.
        if (i < 4) {
            o.transform.localPosition = {0, -100.0f + 60 * i, 900.0f - 100 * i};
            o.transform.localRotation = Quat::identity();
            o.transform.localScale = {2, 2, 1};
            s.sprite = backgrounds[i];
        }
        s.color.a = i % 5 == 0 ? 0.6f : 1.0f;
        s.flipX = i % 3 == 0;
    }
    Busy& busy = engine.CreateObject("Busy").attach<Busy>();
    busy.camera = &camera;
    for (int i = 0; i < 30; ++i) {
        auto& o = engine.CreateObject("Text" + std::to_string(i));
        bool hud = i < 6;
        o.layer = hud ? kGuiLayer : 0;
        o.transform.localPosition = hud ? Vec3{10000.0f - 600 + 200 * i, 300, 0}
                                        : Vec3{float(i * 40) - 600, float(i * 23) - 300, 5};
        auto& t = o.attach<TextMesh>();
        t.text = "Score: 0";
        // Sizes 28, 36 and 44 in turn, so the texts do not all share one size.
        t.fontSize = 28 + i % 3 * 8;
        t.color = {1, 1, 0.3f, 1};
        t.Commit();
        if (!hud) busy.texts.push_back(&t);
    }
    for (int i = 0; i < 10; ++i) {
        auto& o = engine.CreateObject("Button" + std::to_string(i));
        o.transform.localPosition = {0.1f * float(i), 0, float(i)};
        auto& b = o.attach<ScreenImage>();
        b.texture = gui[i % 5];
        b.pixelInset = {0, 10, 110, 110};
    }
}

// One frame per iteration, unpaced (vsync off): update, draw and present.
void BM_RenderBusySceneFrame(benchmark::State& state) {
    log::setStderrEnabled(false);
    // Taken before the engine exists: first_frame_ms covers the window, the scene, the first
    // update and draw, and the present. Saving a screenshot adds to it.
    auto t0 = Clock::now();
    Engine engine;
    Graphics& g = Graphics::of(engine);
    WindowOptions opt;
    opt.vsync = false;
    WindowRunner runner(opt, g.images(), g.texts());
    if (!runner.open()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    g.setRenderer(runner.renderer());
    buildScene(engine);
    // Run outside the timed loop, so the cost of a first draw stays out of the median and p99.
    engine.frame(1.0f / 60);
    // ZOLBAR_BENCH_SCREENSHOT=file.png keeps a picture of the scene to look at.
    if (const char* shot = std::getenv("ZOLBAR_BENCH_SCREENSHOT")) runner.saveScreenshot(shot);
    SDL_RenderPresent(runner.sdlRenderer());
    double firstFrame = ms(Clock::now() - t0);

    std::vector<double> frames;
    for (auto _ : state) {
        auto a = Clock::now();
        engine.frame(1.0f / 60);
        SDL_RenderPresent(runner.sdlRenderer());
        g.texts().endFrame();
        double t = ms(Clock::now() - a);
        frames.push_back(t);
        // Manual time is given in seconds, t is in milliseconds.
        state.SetIterationTime(t / 1000);
    }
    // With 600 frames sorted, the median is entry 300 and p99 entry 594, which leaves five slower
    // frames above it.
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["first_frame_ms"] = firstFrame;
    state.counters["draw_calls"] = runner.renderer()->drawCalls();
    state.counters["peak_rss_mb"] = peakRssMb();
    // The renderer belongs to the runner, which is destroyed before the engine, so the graphics
    // must let go of it first.
    g.setRenderer(nullptr);
}
BENCHMARK(BM_RenderBusySceneFrame)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

// The same scene paced at 60 fps for 600 frames through RunEngineWindowed: CPU per second.
void BM_RenderBusyScenePaced(benchmark::State& state) {
    log::setStderrEnabled(false);
    for (auto _ : state) {
        Engine engine;
        Graphics::of(engine);
        buildScene(engine);
        WindowOptions opt;
        opt.maxFrames = 600;
        // Read after the scene is built, so building is left out, but opening the window inside
        // RunEngineWindowed counts in both CPU and wall time. Two CPU seconds over ten of wall
        // time would give 200 ms per second.
        double cpu0 = cpuSeconds();
        auto w0 = Clock::now();
        if (RunEngineWindowed(engine, opt) != 0) {
            state.SkipWithError("no display (run under xvfb-run)");
            return;
        }
        double wall = ms(Clock::now() - w0) / 1000;
        state.counters["cpu_ms_per_s"] = (cpuSeconds() - cpu0) * 1000 / wall;
        // The 600 here must match maxFrames above.
        state.counters["fps"] = 600 / wall;
    }
    state.counters["peak_rss_mb"] = peakRssMb();
}
// One iteration is already about ten seconds of play, and a further one would overwrite the
// counters set inside the loop.
BENCHMARK(BM_RenderBusyScenePaced)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zb
