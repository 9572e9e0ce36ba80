/*
 * Runs the game in an SDL window. open() creates the window, the renderer and the 2D drawing
 * layer, and has to succeed before any frame is run. Each step() then polls SDL events, updates,
 * draws, and presents only when something was drawn. Events that concern the game are not applied
 * at once but queued as small functions, which flushInput() replays on the input state in order of
 * arrival; window, pause and quit events act directly on the runner. RunEngineWindowed ties all
 * this to an engine and its Graphics service.
 */
#include "platform/window_runner.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/engine.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/gfx/software_display.hpp"
#include "platform/gfx/startup_trace.hpp"
#include "platform/input_dispatch.hpp"
#include "platform/log.hpp"
#include "platform/screen.hpp"

namespace zb {

double WindowRunner::seconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
// Some window back buffers read back with alpha 0; a screenshot is always opaque.
bool opaque(SDL_Surface* s) {
    // Rows are found through the pitch because a surface may pad them beyond w * 4 bytes. Pixels
    // must be 32-bit ARGB: 0x00336699 becomes 0xff336699. The constant true result lets the call
    // sit inside saveScreenshot's chain of conditions.
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) row[x] |= 0xff000000u;
    }
    return true;
}

}  // namespace

// Tries to start SDL video and keeps a readable reason when the game could not be seen. Starting
// is not proof enough, since SDL can succeed with a driver that shows nothing.
VideoProbe::VideoProbe() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        problem_ = std::string("no display to show the game on (") + SDL_GetError() + ")";
        return;
    }
    started_ = true;
    // These two draw into memory: SDL takes them when no display answers. Named by the user
    // (SDL_VIDEODRIVER) they are wanted.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked))
        problem_ = "no display to show the game on (DISPLAY is not set or cannot be reached); "
                   "--headless --frames N runs it without a window";
}

VideoProbe::~VideoProbe() {
    // SDL counts the starts of each subsystem, so this undoes only the probe's own start, and only
    // if it worked.
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Only stores its arguments; SDL is first touched in open(). The two caches are held by reference
// and must outlive the runner, whose destructor still calls them.
WindowRunner::WindowRunner(WindowOptions options, gfx::ImageCache& images, gfx::TextCache& texts)
    : options_(std::move(options)), images_(images), texts_(texts) {}

// Teardown goes from dependants to what they depend on: the caches let go of the renderer first,
// then the drawing layer, the pads, the renderer and its window go, and SDL itself stops last.
// After an open() that failed early the later members are simply empty.
WindowRunner::~WindowRunner() {
    images_.setRenderer(nullptr);
    texts_.setRenderer(nullptr);
    renderer2d_.reset();
    pads_.clear();
    renderer_.reset();
    window_.reset();
    if (sdlReady_) SDL_QuitSubSystem(kSubsystems);
}

// Returns false with the cause logged at the first step that fails. What was already created stays
// in the members, and the destructor releases it.
bool WindowRunner::open() {
    // Android's Back key comes to the game as a key (each screen decides where it leads) instead
    // of closing the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        log::error("No display: {}", SDL_GetError());
        return false;
    }
    sdlReady_ = true;
    gfx::startupMark("sdl");
    // SDL reads this hint when a texture is created, so it is set before any exists; "1" asks for
    // linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_.reset(SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options_.width, options_.height, flags));
    if (!window_) {
        log::error("Cannot create window: {}", SDL_GetError());
        return false;
    }
    gfx::startupMark("createwindow");
    // Where OpenGL could only be a software rasteriser, SDL's software renderer draws the same
    // pictures for less, presenting through the window system (by default SDL would hand its
    // pixels to OpenGL to present). A render driver named by the user or a test decides itself.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if ((!driver || !*driver) && gfx::OnlySoftwareOpenGL(window_.get())) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    // Each attempt runs only if the one before left no renderer: the accelerated one with the
    // wanted vsync, then SDL's software renderer as the last resort.
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, rflags));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) {
        log::error("Cannot create renderer: {}", SDL_GetError());
        return false;
    }
    gfx::startupMark("createrenderer");
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_.get());
    // The refresh rate gives the length of one frame, 1/60 s at 60 Hz, which clockDelta() uses
    // after a pause. SDL reports 0 for an unknown rate, and then the preset interval stays.
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
        frameInterval_ = 1.0 / mode.refresh_rate;
    images_.setRenderer(renderer_.get());
    texts_.setRenderer(renderer_.get());
    renderer2d_ = std::make_unique<gfx::Renderer2D>(renderer_.get(), images_, texts_);
    if (options_.fullscreen) setFullscreen(true);
    updateScreenSize();
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer_.get(), &info);
    log::info("Window {}x{} on renderer {}", Screen::width(), Screen::height(), info.name);
    gfx::startupMark("window");
    return true;
}

void WindowRunner::updateScreenSize() {
    int w = 0, h = 0;
    // The renderer's output size is in real pixels, while a window's size may not be: on a
    // high-density display a 1280x720 window can have 2560x1440 pixels.
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    Screen::setSize(w, h);
}

// The screen height and the mouse rule are set first, so the queued changes are applied under
// current values. The mouse stands in for a finger only while no touch device is known and no
// finger event has come.
void WindowRunner::flushInput(InputState& input) {
    input.setScreenHeight(float(Screen::height()));
    input.setMouseIsTouch(!touchSeen_ && SDL_GetNumTouchDevices() == 0);
    for (auto& apply : pending_) apply(input);
    pending_.clear();
}

// Mouse events come in window units and the game works in pixels. With a window 1280 wide and 2560
// pixels across, x = 100 becomes 200. The lower bound of 1 guards the division when the window
// reports no size.
Vec2 WindowRunner::toPixels(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    return {x * float(Screen::width()) / float(std::max(ww, 1)),
            y * float(Screen::height()) / float(std::max(wh, 1))};
}

// Gives SDL's arbitrary finger ids small stable numbers. With fingers in slots 0 and 1, lifting
// the first frees 0, and the next finger down takes it while the other keeps 1. Without allocate
// an unknown finger gets -1.
int WindowRunner::fingerSlot(SDL_FingerID id, bool allocate) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    // Touch ids are the smallest number no other finger holds, as the game expects them.
    int slot = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& f) { return f.second == slot; }))
        ++slot;
    fingers_[id] = slot;
    return slot;
}

void WindowRunner::setPaused(bool paused, FrameHooks& hooks) {
    // Leaving the app can arrive both as a lost focus and as a move to the background, so repeats
    // are dropped and each hook runs once per change.
    if (paused == paused_) return;
    paused_ = paused;
    if (paused && hooks.pause) hooks.pause();
    if (!paused) {
        if (hooks.resume) hooks.resume();
        resetClock_ = true;  // the time away is not game time
    }
}

std::string WindowRunner::keyName(SDL_Keycode key) {
    // Android's Back key is the back key of every screen, as Escape is on the desktop.
    if (key == SDLK_AC_BACK) return "escape";
    std::string name = SDL_GetKeyName(key);
    // Names are lower-cased because the game asks for them that way: SDL's "Return" and
    // "Backspace" become the "return" and "backspace" the text fields check.
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Pad buttons become key names in the same form as keyName() gives, so they reach the game through
// the same onKey call as the keyboard. Buttons without a value are ignored by handle().
std::optional<std::string> WindowRunner::gamepadKey(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "w";  // jump, double jump
        case SDL_CONTROLLER_BUTTON_B:
            return "s";  // slide
        case SDL_CONTROLLER_BUTTON_X:
            return "d";  // punch
        case SDL_CONTROLLER_BUTTON_Y:
            return "r";  // restart the level
        case SDL_CONTROLLER_BUTTON_START:
            return "p";  // pause
        case SDL_CONTROLLER_BUTTON_BACK:
            return "escape";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "w";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "s";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "d";
        default:
            return std::nullopt;
    }
}

void WindowRunner::toggleFullscreen() {
    // SDL's desktop fullscreen flag includes this bit, so the test recognises the mode
    // setFullscreen() uses.
    bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    setFullscreen(!full);
}

// Entering records the window's current place and size for the way back, so it should be asked for
// only from a windowed state, as open() and toggleFullscreen() do; otherwise the screen's own
// rectangle would be stored.
void WindowRunner::setFullscreen(bool full) {
    SDL_Window* w = window_.get();
    if (full) {
        // The fullscreen request alone leaves the window at its old size where no window manager
        // acts on it (a bare X server), while SDL already reports the screen's size: the picture
        // then lands partly outside the window. Covering the screen first makes both agree.
        SDL_GetWindowPosition(w, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(w, &windowed_.w, &windowed_.h);
        SDL_Rect screen;
        int display = std::max(SDL_GetWindowDisplayIndex(w), 0);
        if (SDL_GetDisplayBounds(display, &screen) == 0) {
            SDL_SetWindowPosition(w, screen.x, screen.y);
            SDL_SetWindowSize(w, screen.w, screen.h);
        }
        SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Fullscreen has to end before the old size and place are restored, since they belong to
        // the windowed state. A stored width of 0 means none were recorded.
        SDL_SetWindowFullscreen(w, 0);
        if (windowed_.w > 0) {
            SDL_SetWindowSize(w, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(w, windowed_.x, windowed_.y);
        }
    }
    updateScreenSize();  // the resize event that follows tells the input state
}

// Queued functions capture their values by copy, because the event is overwritten by the next
// poll, before they run. It needs the drawing layer from open(), as window events may request a
// redraw.
void WindowRunner::handle(const SDL_Event& e, FrameHooks& hooks) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            background_ = true;
            setPaused(true, hooks);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            setPaused(false, hooks);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) setPaused(true, hooks);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) setPaused(false, hooks);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateScreenSize();
            // What the window showed may be gone: the next frame is drawn in full.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                renderer2d_->requestRedraw();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            SDL_Keycode k = e.key.keysym.sym;
            bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
                // Holding the key repeats the press, which would flip the mode again and again.
                // The shortcut's press and release both stop here, so the game sees neither.
                if (down && !e.key.repeat) toggleFullscreen();
                break;
            }
            if (!e.key.repeat)
                queue([name = keyName(k), down](InputState& in) { in.onKey(name, down); });
            break;
        }
        case SDL_TEXTINPUT:
            queue([typed = std::string(e.text.text)](InputState& in) { in.onText(typed); });
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                // When a pad is added, the event carries a device index, but its removal carries
                // an instance id. Storing pads under the instance id lets the removal below find
                // the right one.
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                pads_[id].reset(c);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            pads_.erase(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto key = gamepadKey(SDL_GameControllerButton(e.cbutton.button))) {
                bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
                queue([name = *key, down](InputState& in) { in.onKey(name, down); });
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            touchSeen_ = true;  // a real touch screen: the mouse is only a mouse
            // SDL gives finger positions as fractions of the window, 0 to 1, so they need only the
            // screen's pixel size and not toPixels().
            float x = e.tfinger.x * float(Screen::width());
            float y = e.tfinger.y * float(Screen::height());
            // Only a press may claim a slot. Movement or release of a finger whose press was not
            // seen gets -1 and is dropped.
            int slot = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            queue([=](InputState& in) { in.onTouch(slot, phase, x, y); });
            // The slot can be freed at once, although the queued release has not run yet, because
            // that function holds its own copy of the number.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL's own copies of touches as mouse events would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            MouseButton b = e.button.button == SDL_BUTTON_RIGHT    ? MouseButton::Right
                            : e.button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                                                   : MouseButton::Left;
            Vec2 p = toPixels(float(e.button.x), float(e.button.y));
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            queue([=](InputState& in) { in.onMouseButton(b, down, p.x, p.y); });
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Vec2 p = toPixels(float(e.motion.x), float(e.motion.y));
            queue([=](InputState& in) { in.onMouseMove(p.x, p.y); });
            break;
        }
        default:
            break;
    }
}

// Runs one frame and returns whether another should follow. Quitting is checked once all waiting
// events are handled and before the update, so no further game time passes.
bool WindowRunner::step(FrameHooks& hooks, InputState* input, float delta) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, hooks);
    if (quit_) return false;
    if (input) flushInput(*input);

    const bool shoot = frame_ == options_.screenshotFrame && !options_.screenshotPath.empty();
    if (shoot) renderer2d_->requestRedraw();  // the back buffer is read: it must hold this frame
    // This has to come before the update as well as the draw, because RunEngineWindowed sets no
    // draw hook and its drawing happens during the update.
    renderer2d_->keepFrame();                 // until a draw says otherwise
    if (hooks.update) hooks.update(delta);
    if (frame_ == 0) gfx::startupMark("frame");
    if (hooks.draw) hooks.draw(*renderer2d_);
    // The picture is read before presenting, as the back buffer's contents are undefined
    // afterwards. A failed save only sets the exit status, and the run goes on.
    if (shoot) {
        if (saveScreenshot(options_.screenshotPath))
            log::info("Screenshot of frame {} saved to {}", frame_, options_.screenshotPath);
        else
            status_ = 1;
    }
    // A kept frame is still on screen: presenting would show a back buffer of old contents.
    if (renderer2d_->frameDrawn()) {
        SDL_RenderPresent(renderer_.get());
        texts_.endFrame();  // counts drawn frames, so a still screen keeps its texts
    }
    if (frame_ == 0) gfx::startupMark("present");
    if (renderer2d_->frameDrawn()) {
        ++drawnFrames_;
        overdrawSum_ += renderer2d_->overdraw();
        blendedSum_ += renderer2d_->blendedOverdraw();
    }
    ++frame_;
    stillFrames_ = renderer2d_->frameDrawn() ? 0 : stillFrames_ + 1;
    // A negative limit means no limit. With maxFrames 3, frames 0, 1 and 2 run, and the last
    // returns false because the counter has reached 3.
    return options_.maxFrames < 0 || frame_ < options_.maxFrames;
}

float WindowRunner::clockDelta() {
    double now = seconds();
    // After a pause the clock is set one display interval back, so the first frame advances by
    // about 1/60 s at 60 Hz and not by the whole time away.
    if (resetClock_) {
        lastTime_ = now - frameInterval_;
        resetClock_ = false;
    }
    // A long stall is cut to maxFrameDelta, so the game never takes a huge step. The excess is
    // dropped and not made up later, since lastTime_ moves to now regardless.
    float delta = float(std::clamp(now - lastTime_, 0.0, double(options_.maxFrameDelta)));
    lastTime_ = now;
    return delta;
}

void WindowRunner::logSummary() const {
    // Averages are over drawn frames, not all frames: an overdraw sum of 300 over 200 drawn frames
    // prints 1.50 screens. With none drawn it prints nothing, which also avoids dividing by zero.
    if (drawnFrames_ > 0)
        log::info("Drew {} of {} frames; pixels filled per drawn frame {:.2f} screens ({:.2f} "
                  "blended)",
                  drawnFrames_, frame_, overdrawSum_ / double(drawnFrames_),
                  blendedSum_ / double(drawnFrames_));
}

// Shows a single image outside the frame loop, presenting it directly. Before a successful open()
// it does nothing.
void WindowRunner::presentFullScreen(gfx::Image* image) {
    if (!renderer2d_) return;
    gfx::DrawList list;
    list.fullScreen = image;
    renderer2d_->render(list, {});
    SDL_RenderPresent(renderer_.get());
    renderer2d_->requestRedraw();  // the frames after it draw in full again
}

bool WindowRunner::saveScreenshot(const std::string& file) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    gfx::SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    // The conditions run left to right and stop at the first failure: the surface must exist
    // before pixels are read into it, and alpha is fixed before the PNG is written. The surface is
    // freed on every path.
    if (!shot ||
        SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                             shot->pitch) != 0 ||
        !opaque(shot.get()) || IMG_SavePNG(shot.get(), file.c_str()) != 0) {
        log::error("Cannot save screenshot {}: {}", file, SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace zb

namespace zb {

// Returns 1 if the window cannot be opened, otherwise the status from run().
int RunEngineWindowed(Engine& engine, const WindowOptions& options,
                      std::function<void(InputState&, long)> feed, std::function<void()> onPause,
                      std::function<void()> onResume) {
    Graphics& graphics = Graphics::of(engine);
    WindowRunner runner(options, graphics.images(), graphics.texts());
    if (!runner.open()) return 1;
    graphics.setRenderer(runner.renderer());
    installInput(engine, std::make_shared<InputState>(),
                 [&runner, &graphics, feed](InputState& in, long frame) {
                     // The order matters: real events first, then the caller's own feed, so that
                     // pointer presses are derived from both.
                     runner.flushInput(in);
                     if (feed) feed(in, frame);
                     graphics.derivePointerPresses(in);
                 });
    FrameHooks hooks;
    // With no draw hook set, drawing has to happen inside engine.frame, through the renderer given
    // to graphics above.
    hooks.update = [&](float dt) {
        engine.frame(dt);
        if (engine.quitRequested()) runner.requestQuit();
    };
    hooks.pause = std::move(onPause);
    hooks.resume = std::move(onResume);
    // No input state is passed, so step() skips its own flush; the function given to installInput
    // does it.
    int status = runner.run(hooks, nullptr);
    // The runner destroys its renderer when this function returns, so graphics has to drop its
    // pointer first.
    graphics.setRenderer(nullptr);
    return status;
}

}  // namespace zb
