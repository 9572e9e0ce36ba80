// The window runner on SDL's dummy video driver: frames, clamped deltas, hooks, input, screenshot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>
#include <vector>

#include "own_display.hpp"
#include "platform/screen.hpp"
#include "platform/window_runner.hpp"

namespace zb {
namespace {

// Runs WindowRunner on a display of the test's own and checks what comes out of it: hook calls,
// input state, screen size and the saved picture. A windowed test opens the runner, fills in the
// hooks and calls run, which returns once maxFrames is reached; then it reads the screenshot back
// with SDL_image. The draw hook spreads the fixture's box picture over the full screen, so the
// sampled pixels have a known red. The image and text caches are declared before the runner that
// refers to them and so outlive it.
const std::string kFixtures = std::string(ZOLBAR_SOURCE_DIR) + "/tests/fixtures/render";
const std::string kFonts = std::string(ZOLBAR_SOURCE_DIR) + "/assets/fonts";

// Keys and gamepad buttons are both turned into key names, and several may share one: Back and
// Escape are both "escape", while B and the pad's down are both "s". Game code can thus ask for a
// name without knowing the device.
TEST(RenderWindow, KeyAndGamepadNames) {
    EXPECT_EQ(WindowRunner::keyName(SDLK_w), "w");
    EXPECT_EQ(WindowRunner::keyName(SDLK_ESCAPE), "escape");
    EXPECT_EQ(WindowRunner::keyName(SDLK_AC_BACK), "escape");  // Android's Back
    EXPECT_EQ(WindowRunner::keyName(SDLK_SPACE), "space");
    EXPECT_EQ(WindowRunner::keyName(SDLK_DOWN), "down");  // the slide key beside "s"
    EXPECT_EQ(WindowRunner::gamepadKey(SDL_CONTROLLER_BUTTON_A), "w");
    EXPECT_EQ(WindowRunner::gamepadKey(SDL_CONTROLLER_BUTTON_B), "s");
    EXPECT_EQ(WindowRunner::gamepadKey(SDL_CONTROLLER_BUTTON_X), "d");
    EXPECT_EQ(WindowRunner::gamepadKey(SDL_CONTROLLER_BUTTON_DPAD_DOWN), "s");
    EXPECT_EQ(WindowRunner::gamepadKey(SDL_CONTROLLER_BUTTON_START), "p");
    EXPECT_EQ(WindowRunner::gamepadKey(SDL_CONTROLLER_BUTTON_BACK), "escape");
    // A button without a meaning gives no name at all, so callers have to check the result before
    // using it.
    EXPECT_EQ(WindowRunner::gamepadKey(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), std::nullopt);
}

TEST(RenderWindow, RunsFramesFeedsInputPausesAndSavesAScreenshot) {
    test::OwnDisplay display;  // no pointer or focus events from other tests
    gfx::ImageCache images(kFixtures);
    gfx::TextCache texts(kFonts);
    // The process id keeps test processes that run side by side from writing the same file.
    const std::string shot = testing::TempDir() + "render_window_shot-" + std::to_string(getpid()) + ".png";
    // A file left by an earlier run would hide a screenshot that was not written.
    std::remove(shot.c_str());
    WindowOptions opt;
    opt.width = 320;
    opt.height = 180;
    opt.maxFrames = 4;
    opt.screenshotPath = shot;
    opt.screenshotFrame = 2;
    // The stall in the first update lasts 0.12 s, well above this limit, so the delta after it has
    // to come out as 0.05.
    opt.maxFrameDelta = 0.05f;
    WindowRunner runner(opt, images, texts);
    ASSERT_TRUE(runner.open());
    EXPECT_EQ(Screen::width(), 320);
    EXPECT_EQ(Screen::height(), 180);

    InputState input;
    std::vector<float> deltas;
    int pauses = 0, resumes = 0;
    FrameHooks hooks;
    hooks.update = [&](float dt) {
        deltas.push_back(dt);
        // The events are pushed during the first update, so the runner takes them from SDL's queue
        // itself and has frames left in which to handle them.
        if (deltas.size() == 1) {
            SDL_Delay(120);  // a stall: the next delta is clamped
            // Events from SDL carry the id of their window, so the made-up ones do too.
            Uint32 win = SDL_GetWindowID(runner.window());
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = win;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            SDL_PushEvent(&e);
            // SDL copies an event when it is pushed, so the same struct can be changed and pushed
            // again.
            e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            SDL_PushEvent(&e);
            SDL_Event m{};
            m.type = SDL_MOUSEBUTTONDOWN;
            m.button.windowID = win;
            m.button.button = SDL_BUTTON_LEFT;
            m.button.x = 10;
            m.button.y = 30;  // 30 pixels from the top of a 180-pixel window
            SDL_PushEvent(&m);
            SDL_Event k{};
            k.type = SDL_KEYDOWN;
            k.key.windowID = win;
            k.key.keysym.sym = SDLK_w;
            SDL_PushEvent(&k);
            k.key.repeat = 1;  // auto-repeat is not a new press
            SDL_PushEvent(&k);
            SDL_Event t{};
            t.type = SDL_TEXTINPUT;
            t.text.windowID = win;
            // The text field is a fixed array inside the event: snprintf keeps to its size and
            // ends it with a zero. The umlaut takes two bytes.
            std::snprintf(t.text.text, sizeof t.text.text, "%s", "w\u00e4");
            SDL_PushEvent(&t);
        }
    };
    hooks.draw = [&](gfx::Renderer2D& r) {
        gfx::DrawList list;
        list.fullScreen = images.get("box").get();
        r.render(list, {});
    };
    hooks.pause = [&] { ++pauses; };
    hooks.resume = [&] { ++resumes; };
    EXPECT_EQ(runner.run(hooks, &input), 0);

    // Losing and regaining the focus cost no update: each of the four frames reached the hook.
    ASSERT_EQ(deltas.size(), 4u);
    for (float d : deltas) EXPECT_LE(d, 0.05f);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
    // Nobody begins input frames here, so the frame-0 events are still this frame's.
    ASSERT_EQ(input.touchCount(), 1);
    // The left mouse button comes in as a touch of finger 0, so game code handles mouse and touch
    // alike.
    EXPECT_EQ(input.touchAt(0).fingerId, 0);
    EXPECT_EQ(input.touchAt(0).phase, TouchPhase::Began);
    // 30 pixels from the top of a window 180 high is 180 - 30 = 150 from the bottom.
    EXPECT_EQ(input.touchAt(0).position, (Vec2{10, 150})) << "y counted from the bottom";
    EXPECT_TRUE(input.keyPressed("w"));
    EXPECT_EQ(input.keyEvents().size(), 1u) << "auto-repeat is not a new press";
    EXPECT_EQ(input.typedText(), std::vector<std::string>{"w\u00e4"}) << "typed text, as a replay types it";

    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_TRUE(png) << "screenshot written";
    EXPECT_EQ(png->w, 320);
    EXPECT_EQ(png->h, 180);
    // Converted to a fixed layout first, so that the check does not depend on how the PNG is
    // stored; opaque red then reads 0xffff0000.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    // The pitch is in bytes and may include padding, so pitch / 4 gives the pixels from one row to
    // the next. Row 90, column 160 is the centre of 320 x 180.
    Uint32 centre = static_cast<Uint32*>(rgb->pixels)[90 * rgb->pitch / 4 + 160];
    EXPECT_EQ(centre, 0xffff0000u) << "the red full-screen picture, opaque";
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(png);
}

// A virtual display has no direct rendering: the window draws with SDL's software renderer
// (no OpenGL rasteriser loaded), unless a render driver is named; either way the picture is the
// same.
TEST(RenderWindow, OnAVirtualDisplayTheWindowDrawsInSoftwareUnlessADriverIsNamed) {
    struct Case {
        const char* hint;  // SDL_RENDER_DRIVER; null: the runner chooses
        const char* drawsWith;
    };
    // First the runner's own choice, then a named driver that it has to respect.
    for (const Case& c : {Case{nullptr, "software"}, Case{"opengl", "opengl"}}) {
        // Made anew in each round, so neither driver meets a display the other has used.
        test::OwnDisplay display;
        ASSERT_TRUE(display.active()) << "the test needs Xvfb";
        // Set before the window opens, as SDL reads this hint when it creates the renderer.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, c.hint);
        gfx::ImageCache images(kFixtures);
        gfx::TextCache texts(kFonts);
        const std::string shot = testing::TempDir() + "render_window_driver-" +
                                 std::to_string(getpid()) + "-" + c.drawsWith + ".png";
        std::remove(shot.c_str());
        WindowOptions opt;
        opt.width = 320;
        opt.height = 180;
        opt.maxFrames = 3;
        opt.screenshotPath = shot;
        opt.screenshotFrame = 1;
        {
            // The inner scope destroys the runner before the hint is reset and the picture read.
            WindowRunner runner(opt, images, texts);
            ASSERT_TRUE(runner.open());
            SDL_RendererInfo info;
            ASSERT_EQ(SDL_GetRendererInfo(runner.sdlRenderer(), &info), 0);
            EXPECT_STREQ(info.name, c.drawsWith);
            FrameHooks hooks;
            hooks.draw = [&](gfx::Renderer2D& r) {
                gfx::DrawList list;
                list.fullScreen = images.get("box").get();
                r.render(list, {});
            };
            EXPECT_EQ(runner.run(hooks, nullptr), 0);
        }
        // Without this the driver named here would also decide how later tests in the process
        // draw.
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_Surface* png = IMG_Load(shot.c_str());
        ASSERT_TRUE(png) << c.drawsWith;
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
        const auto* px = static_cast<const Uint32*>(rgb->pixels);
        EXPECT_EQ(px[90 * rgb->pitch / 4 + 160], 0xffff0000u) << c.drawsWith;
        // Row 179, column 319 is the last pixel, so a picture that stops short of the edges fails
        // here.
        EXPECT_EQ(px[179 * rgb->pitch / 4 + 319], 0xffff0000u) << "the corner, " << c.drawsWith;
        SDL_FreeSurface(rgb);
        SDL_FreeSurface(png);
        std::remove(shot.c_str());
    }
}

// Fullscreen on a screen larger than the window, with no window manager to act on the request:
// the window covers the whole screen, the picture fills it, and leaving restores the window.
TEST(RenderWindow, FullscreenFillsTheScreenAndLeavingRestoresTheWindow) {
    test::OwnDisplay display("2560x1440x24");
    ASSERT_TRUE(display.active());
    gfx::ImageCache images(kFixtures);
    gfx::TextCache texts(kFonts);
    const std::string shot =
        testing::TempDir() + "render_window_full-" + std::to_string(getpid()) + ".png";
    std::remove(shot.c_str());
    WindowOptions opt;
    opt.width = 320;
    opt.height = 180;
    opt.maxFrames = 4;
    opt.screenshotPath = shot;
    opt.screenshotFrame = 2;
    WindowRunner runner(opt, images, texts);
    ASSERT_TRUE(runner.open());

    int frame = 0;
    Vec2 fullSize;
    FrameHooks hooks;
    hooks.update = [&](float) {
        // Frame 0 runs in the window, frame 1 asks for fullscreen, frame 2 reads the new size and
        // frame 3 asks to leave. The screenshot falls between the two toggles.
        if (frame == 1) runner.toggleFullscreen();
        if (frame == 2) fullSize = Screen::size();
        if (frame == 3) runner.toggleFullscreen();
        ++frame;
    };
    hooks.draw = [&](gfx::Renderer2D& r) {
        gfx::DrawList list;
        list.fullScreen = images.get("box").get();
        r.render(list, {});
    };
    EXPECT_EQ(runner.run(hooks, nullptr), 0);
    EXPECT_EQ(fullSize, (Vec2{2560, 1440}));
    // Read after the run, so the toggle in the last frame must have taken effect by then.
    EXPECT_EQ(Screen::size(), (Vec2{320, 180})) << "the window size is back";

    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_TRUE(png) << "screenshot written";
    // Asserted rather than expected, as the samples below would read outside a smaller picture.
    ASSERT_EQ(png->w, 2560);
    ASSERT_EQ(png->h, 1440);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    // Keeps a plain pointer to the surface, so it must not be called after the surface is freed.
    auto at = [rgb](int x, int y) {
        return static_cast<Uint32*>(rgb->pixels)[y * rgb->pitch / 4 + x];
    };
    EXPECT_EQ(at(10, 10), 0xffff0000u) << "top-left corner drawn";
    // A picture still drawn at 320 x 180 would reach neither this corner nor the centre.
    EXPECT_EQ(at(2550, 10), 0xffff0000u) << "top-right corner drawn";
    EXPECT_EQ(at(1280, 720), 0xffff0000u) << "centre drawn";
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(png);
}

}  // namespace
}  // namespace zb
