// The drawing service of an engine: the cameras and drawables of the scene, visibility queries,
// the image and text caches, and the frame's drawing (only when a window is attached).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/camera.hpp"
#include "platform/gfx/draw_list.hpp"
#include "platform/gfx/image_cache.hpp"
#include "platform/gfx/renderer2d.hpp"
#include "platform/gfx/text_cache.hpp"
#include "platform/widgets.hpp"

namespace zb {

class Engine;
class ComponentRegistry;
class SpriteRenderer;
class TextMesh;
class ScreenImage;
class InputState;
class Widget;

class Graphics : public std::enable_shared_from_this<Graphics> {
  public:
    Graphics(std::string resourceRoot, std::string fontDir);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // The engine's drawing service, installed on first use with the assets folder's
    // "Resources" and "fonts"; it draws in the engine's Render phase once a renderer is set.
    static Graphics& of(Engine& engine);

    gfx::ImageCache& images() { return images_; }
    gfx::TextCache& texts() { return texts_; }

    // Set by the window; headless runs never set one and skip all drawing.
    void setRenderer(gfx::Renderer2D* renderer) {
        renderer_ = renderer;
        shown_ = {};
    }
    gfx::Renderer2D* renderer() const { return renderer_; }

    // Components register when they wake and leave when destroyed.
    void add(Camera* c) { cameras_.push_back(c); }
    void add(SpriteRenderer* s) { sprites_.push_back(s); }
    void add(TextMesh* t) { textMeshes_.push_back(t); }
    void add(ScreenImage* i) { screenImages_.push_back(i); }
    void add(Widget* w) { widgets_.push_back(w); }
    void remove(Widget* w) { std::erase(widgets_, w); }
    const std::vector<Widget*>& widgets() const { return widgets_; }
    void remove(Camera* c) { std::erase(cameras_, c); }
    void remove(SpriteRenderer* s) { std::erase(sprites_, s); }
    void remove(TextMesh* t) { std::erase(textMeshes_, t); }
    void remove(ScreenImage* i) { std::erase(screenImages_, i); }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<ScreenImage*>& screenImages() const { return screenImages_; }

    // The active cameras' projections as they stand now.
    std::vector<Camera2D> views() const;
    bool visibleToAnyCamera(const Rect& worldBounds, float z, int layer) const;
    // False only when no camera that draws `layer` can show anything within `reach` (in x and
    // y, at any turn) of world point `at`: a cheap first test before the exact one.
    bool mayShowNear(Vec3 at, float reach, int layer) const;

    // Draws `resourcePath` over the whole screen in this frame (the loading picture).
    void drawFullScreen(const std::string& resourcePath);

    // The frame's draw list from the active components, in the order they woke.
    void build(gfx::DrawList& out);
    // Builds and draws through the attached renderer; a no-op headless.
    void render();

    // Whether a scroll area clips `object` away at this screen point (it lies under the area's
    // content and the point is outside the area's window).
    bool clippedAt(const Object& object, Vec2 screenPoint) const;

    // The screen image in front at a screen point among the active ones, or null.
    ScreenImage* screenImageAt(Vec2 screenPoint) const;

    // Turns this frame's began and ended touches on screen images into pointer presses of the
    // input state ("derived", so recordings keep only the touches), and hands touches and keys
    // to the widgets (updateWidgets). Call from the input feed, after all sources.
    void derivePointerPresses(InputState& input);
    // Presses, drags and releases on widgets, and typed text and keys for a focused text input.
    void updateWidgets(const InputState& input);

  private:
    gfx::ImageCache images_;
    gfx::TextCache texts_;
    gfx::Renderer2D* renderer_ = nullptr;
    bool hooked_ = false;
    std::vector<Camera*> cameras_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<TextMesh*> textMeshes_;
    std::vector<ScreenImage*> screenImages_;
    std::vector<Widget*> widgets_;
    std::unique_ptr<WidgetInput> widgetInput_;
    std::shared_ptr<gfx::Image> fullScreen_;
    gfx::DrawList list_;
    struct Shown {  // what the last drawn frame drew
        gfx::DrawList list;
        std::vector<Camera2D> cameras;
        Color clear;
        Vec2 screen;
    } shown_;
    struct Clip {
        const Object* content;
        Rect window;
    };
    std::vector<Clip> clips() const;
    static Rect clipOf(const std::vector<Clip>& clips, const Object& object);
    std::vector<std::pair<int, std::string>> pressed_;  // touch id -> object path
};

// Adds Camera, SpriteRenderer, TextMesh, ScreenImage and the widgets to the registry.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace zb
