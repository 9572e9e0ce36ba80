// The window: SDL window and renderer, steady frame pacing, live input, pause hooks, screenshots.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/renderer2d.hpp"
#include "platform/gfx/sdl_handles.hpp"
#include "platform/input.hpp"
#include "platform/math.hpp"

namespace zb {

struct WindowOptions {
    int width = 1280, height = 720;  // in window points; high-DPI screens get more pixels
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Zolbar";
    long maxFrames = -1;  // stop after this many frames; -1 runs until the window closes
    std::string screenshotPath;
    long screenshotFrame = -1;   // frame index (0 = first) to save as PNG
    float maxFrameDelta = 0.1f;  // a longer frame (a stall, a drag of the window) counts as this
    bool idleWhenStill = true;   // a screen at rest runs at the idle rate (off: every frame paced)
};

struct FrameHooks {
    std::function<void(float deltaSeconds)> update;  // one engine frame; delta already clamped
    std::function<void(gfx::Renderer2D&)> draw;      // after update, before present
    std::function<void()> pause;                     // focus lost or the app goes to the background
    std::function<void()> resume;                    // focus back
};

// Starts the video system ahead of everything else, so that a run with no display to show a
// window on stops at once with one line instead of playing where nobody can see it (SDL falls
// back to drawing into memory). Keeps the video system started until destroyed.
class VideoProbe {
  public:
    VideoProbe();
    ~VideoProbe();
    VideoProbe(const VideoProbe&) = delete;
    VideoProbe& operator=(const VideoProbe&) = delete;
    // Why no window can be shown, in one line; empty when one can.
    const std::string& problem() const { return problem_; }

  private:
    bool started_ = false;
    std::string problem_;
};

class WindowRunner {
  public:
    WindowRunner(WindowOptions options, gfx::ImageCache& images, gfx::TextCache& texts);
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    // Creates the window and renderer; false (with a logged error) when there is no display.
    bool open();
    // Runs frames until the window closes, requestQuit() or maxFrames. Live events go into
    // `input` in window pixels (renderer pixels from the top-left corner): touches with small
    // finger ids, the mouse (which the input state treats as touch 0 when there is no touch
    // device), keys by lower-case SDL name, gamepad buttons as the keys they stand for.
    // Returns 0, or 1 when a requested screenshot could not be written. Where the system
    // calls each frame (the browser's animation frame), it returns 0 at once and the frames
    // follow: the runner, the hooks and the input state must outlive the page.
    int run(FrameHooks& hooks, InputState* input);
    // One frame of run(): events, the update with `delta` seconds, the draw, the present.
    // False when the run is over (quit, or maxFrames reached).
    bool step(FrameHooks& hooks, InputState* input, float delta);
    // Seconds since the last call (the time away in the background left out), clamped.
    float clockDelta();
    bool paused() const { return paused_; }
    // Hands the events polled so far to `input`. run() does it right after polling when given
    // an input state; an engine whose input feed runs inside the frame passes null to run()
    // and calls this from the feed, after the state has begun the frame.
    void flushInput(InputState& input);
    void requestQuit() { quit_ = true; }

    // Draws one frame holding only `image` over the whole screen and presents it at once, for a
    // scene load that blocks the frame.
    void presentFullScreen(gfx::Image* image);
    bool saveScreenshot(const std::string& file);
    void toggleFullscreen();

    SDL_Window* window() const { return window_.get(); }
    SDL_Renderer* sdlRenderer() const { return renderer_.get(); }
    gfx::Renderer2D* renderer() { return renderer2d_.get(); }
    long frame() const { return frame_; }

    static double seconds();  // a steady clock
    static std::string keyName(SDL_Keycode key);
    static std::optional<std::string> gamepadKey(SDL_GameControllerButton button);

  private:
    void handle(const SDL_Event& e, FrameHooks& hooks);
    void updateScreenSize();
    void setFullscreen(bool full);
    void queue(std::function<void(InputState&)> event) { pending_.push_back(std::move(event)); }
    Vec2 toPixels(float x, float y) const;  // window points -> window pixels (high DPI)
    int fingerSlot(SDL_FingerID id, bool allocate);
    void setPaused(bool paused, FrameHooks& hooks);
    void logSummary() const;

    WindowOptions options_;
    gfx::ImageCache& images_;
    gfx::TextCache& texts_;
    bool sdlReady_ = false;
    gfx::WindowPtr window_;
    gfx::RendererPtr renderer_;
    std::unique_ptr<gfx::Renderer2D> renderer2d_;
    std::map<SDL_JoystickID, gfx::ControllerPtr> pads_;
    std::map<SDL_FingerID, int> fingers_;
    std::vector<std::function<void(InputState&)>> pending_;
    bool touchSeen_ = false;
    bool paused_ = false;
    bool background_ = false;
    bool quit_ = false;
    long frame_ = 0;
    long drawnFrames_ = 0;
    long stillFrames_ = 0;  // frames in a row that drew nothing new
    double overdrawSum_ = 0, blendedSum_ = 0;  // over the drawn frames
    double frameInterval_ = 1.0 / 60;
    bool resetClock_ = false;
    double lastTime_ = 0;
    int status_ = 0;
    FrameHooks* loopHooks_ = nullptr;  // of a loop the system drives
    InputState* loopInput_ = nullptr;
    SDL_Rect windowed_{0, 0, 0, 0};  // where the window was before fullscreen
};

}  // namespace zb

namespace zb {

class Engine;

// Runs an engine in a window until the window closes, the engine quits or options.maxFrames:
// each frame gets the measured (clamped) delta, live input arrives through the engine's input
// feed (followed by `feed`, for replays, and by presses on screen images), and the engine's
// Graphics draws after onAfterFrame. Returns non-zero when no window could be opened.
int RunEngineWindowed(Engine& engine, const WindowOptions& options,
                      std::function<void(InputState&, long frame)> feed = {},
                      std::function<void()> onPause = {}, std::function<void()> onResume = {});

}  // namespace zb
