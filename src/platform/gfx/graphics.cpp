/*
 * Each frame the running cameras, sprites, texts, screen images and widgets are gathered into one
 * draw list, which goes to the renderer only when it differs from the last one drawn.
 * Graphics::of() creates the service and hooks render() into the engine's Render phase; render()
 * then calls build() and views() and compares their results with shown_. The same component lists
 * answer visibility, clipping and hit questions between frames. Touches become widget input first,
 * then pointer presses on screen images. The component types and the field names that data uses
 * for them are registered here as well.
 */
#include "platform/gfx/graphics.hpp"

#include <algorithm>

#include "platform/engine.hpp"
#include "platform/gfx/startup_trace.hpp"
#include "platform/input.hpp"
#include "platform/registry.hpp"
#include "platform/resources.hpp"
#include "platform/screen.hpp"
#include "platform/screen_image.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text_mesh.hpp"

namespace zb {

namespace {
// Scenes name these types; registering here means every program that draws knows them.
[[maybe_unused]] const bool registered =
    (RegisterRenderComponents(ComponentRegistry::global()), true);
}  // namespace

Graphics::Graphics(std::string resourceRoot, std::string fontDir)
    : images_(std::move(resourceRoot)),
      texts_(std::move(fontDir)),
      widgetInput_(std::make_unique<WidgetInput>()) {}

Graphics::~Graphics() = default;

// Gives the engine's Graphics, making one on first use with its pictures and fonts under the
// resource root. The bare pointer is taken before the shared one is moved into the engine, which
// then owns the object.
Graphics& Graphics::of(Engine& engine) {
    Graphics* g = engine.service<Graphics>();
    if (!g) {
        auto made = std::make_shared<Graphics>(resources::root() + "/Resources",
                                               resources::root() + "/fonts");
        g = made.get();
        engine.setService<Graphics>(std::move(made));
    }
    // A service set from outside (tests, tools) gets its drawing hook on first use too.
    if (!g->hooked_) {
        // The flag keeps later calls from adding a second hook, which would run render() twice a
        // frame. The hook captures a bare pointer, so this object must live as long as the engine
        // can run its Render phase.
        g->hooked_ = true;
        engine.addHook(FramePhase::Render, [g] { g->render(); });
    }
    return *g;
}

// Returns copies in the order of cameras_. render() keeps them and compares them pairwise with the
// next frame's, so a change of order alone also causes a redraw.
std::vector<Camera2D> Graphics::views() const {
    std::vector<Camera2D> out;
    out.reserve(cameras_.size());
    for (const Camera* c : cameras_)
        if (c->isRunning()) out.push_back(c->view());
    return out;
}

bool Graphics::visibleToAnyCamera(const Rect& bounds, float z, int layer) const {
    Vec2 screen = Screen::size();
    // A camera that does not draw the layer is passed over before its projection is built
    // (enemies ask every physics step, and the HUD camera never draws them).
    const bool inMask = layer >= 0 && layer < 32;
    // A mask of 5 (binary 101) draws layer 2, since 5 >> 2 is 1, but not layer 1, since 5 >> 1 is
    // 2 and its low bit is 0. The range test comes first because a negative shift count is
    // undefined; a layer outside 0 to 31 is therefore never visible.
    for (const Camera* c : cameras_)
        if (inMask && (c->layerMask() >> layer & 1u) && c->isRunning() &&
            c->view().sees(bounds, z, layer, screen))
            return true;
    return false;
}

// Applies the same layer and running tests as visibleToAnyCamera, but hands the camera a point and
// a reach, so the caller needs no exact bounds.
bool Graphics::mayShowNear(Vec3 at, float reach, int layer) const {
    Vec2 screen = Screen::size();
    const bool inMask = layer >= 0 && layer < 32;
    for (const Camera* c : cameras_)
        if (inMask && (c->layerMask() >> layer & 1u) && c->isRunning() &&
            c->mayShowNear(at, reach, screen))
            return true;
    return false;
}

// Lasts for one frame: render() drops the picture at its end, so a caller that wants it to stay
// must ask again every frame.
void Graphics::drawFullScreen(const std::string& resourcePath) {
    fullScreen_ = images_.get(resourcePath);
}

// Pairs each active scroll area's content object with the area's window on the screen. An area
// without content gives a null entry, which matches no object in the parent walks below.
std::vector<Graphics::Clip> Graphics::clips() const {
    std::vector<Clip> out;
    for (const Widget* w : widgets_) {
        auto* area = dynamic_cast<const ScrollArea*>(w);
        if (area && area->isRunning() && area->clips())
            out.push_back({area->content.get(), area->screenRect()});
    }
    return out;
}

// Walks from the object itself up to the root, so the nearest enclosing content decides. With one
// scroll area inside another, the inner window alone is returned, not its overlap with the outer
// one. An empty rectangle means no clipping.
Rect Graphics::clipOf(const std::vector<Clip>& clips, const Object& object) {
    for (const Object* o = &object; o; o = o->parent())
        for (const Clip& c : clips)
            if (c.content == o) return c.window;
    return {};
}

// True when the point lies outside the window of the nearest enclosing scroll area. The walk is
// repeated here because clipOf's empty result would not tell "in no area" from a window that is
// itself empty.
bool Graphics::clippedAt(const Object& object, Vec2 screenPoint) const {
    auto all = clips();
    if (all.empty()) return false;
    for (const Object* o = &object; o; o = o->parent())
        for (const Clip& c : all)
            if (c.content == o) return !c.window.contains(screenPoint);
    return false;
}

void Graphics::build(gfx::DrawList& out) {
    out.clear();
    // Most scenes have no clipping area; only then does each drawable look up its parents.
    const std::vector<Clip> clipping = clips();
    for (const SpriteRenderer* s : sprites_) {
        if (!s->isRunning()) continue;
        gfx::SpriteDraw d;
        if (!s->drawInfo(d)) continue;
        // Set after drawInfo() has filled the draw; without any clipping area the clip stays
        // empty, which lets the sprite cover the whole screen.
        if (!clipping.empty()) d.clip = clipOf(clipping, s->object());
        out.sprites.push_back(d);
    }
    for (const TextMesh* t : textMeshes_) {
        if (!t->isRunning()) continue;
        gfx::TextDraw d;
        if (!t->drawInfo(d)) continue;
        if (!clipping.empty()) d.clip = clipOf(clipping, t->object());
        out.texts.push_back(std::move(d));
    }
    for (const ScreenImage* i : screenImages_) {
        // Images without a picture are left out here, so the list's entries have a non-null
        // pointer. They are not sorted; their depth travels with them.
        if (!i->isRunning() || !i->image()) continue;
        out.screenImages.push_back({i->image(), i->screenRect(), i->color, i->depth()});
    }
    std::vector<Widget*> widgets;
    for (Widget* w : widgets_)
        if (w->isRunning()) widgets.push_back(w);
    // Sorts a copy, leaving widgets_ in its own order. The sort is stable, so widgets of equal
    // depth keep that order from frame to frame: depths 2, 0, 2 become 0, then the first 2, then
    // the second. An unsteady order would also make equal frames compare as different.
    std::stable_sort(widgets.begin(), widgets.end(),
                     [](Widget* a, Widget* b) { return a->depth() < b->depth(); });
    for (Widget* w : widgets) {
        out.widgets.push_back({w->screenRect(), w->background, w->fill(), w->shownText(), w->font,
                               w->screenFontSize(), w->textColor});
    }
    // Only a bare pointer goes into the list; fullScreen_ keeps its hold on the picture until
    // render() has drawn. It is null when no picture was asked for.
    out.fullScreen = fullScreen_.get();
}

namespace {

// Decides whether a frame may be kept, so a new Camera2D member that changes the picture must be
// compared here too, or render() would leave the old picture standing. The comparison is exact:
// the smallest movement counts as a change.
bool sameView(const Camera2D& a, const Camera2D& b) {
    return a.position == b.position && a.rotation == b.rotation &&
           a.orthographicSize == b.orthographicSize && a.zoomFactor == b.zoomFactor &&
           a.viewport == b.viewport && a.nearClip == b.nearClip && a.farClip == b.farClip &&
           a.cullingMask == b.cullingMask && a.depth == b.depth &&
           a.drawsScreenImages == b.drawsScreenImages;
}

}  // namespace

void Graphics::render() {
    if (renderer_) {
        // Static, so shared by all Graphics objects: the startup marks are written once in the
        // whole process, at the first frame that has a renderer.
        static bool first = true;
        if (first) gfx::startupMark("logic");  // the first frame's update ran; its drawing begins
        build(list_);
        std::vector<Camera2D> cams = views();
        Color clear = Color::black();
        int lowest = 0;
        for (const Camera* c : cameras_) {
            if (c->isRunning() && (clear == Color::black() || c->depth < lowest)) {
                clear = c->background;
                lowest = c->depth;
            }
        }
        Vec2 screen = renderer_->outputSize();
        // Pictures are drawn by pointer: a frame can only repeat the last one while the images
        // it names are still the ones drawn then (the cache holds them until it is reset).
        bool same = !renderer_->redrawRequested() && list_ == shown_.list &&
                    clear == shown_.clear && screen == shown_.screen &&
                    cams.size() == shown_.cameras.size() &&
                    std::equal(cams.begin(), cams.end(), shown_.cameras.begin(), sameView);
        // When nothing differs, shown_ already describes this frame and needs no update.
        if (same) {
            renderer_->keepFrame();
        } else {
            // These point into cams, which must stay unchanged until the renderer returns; only
            // afterwards is it moved into shown_.
            std::vector<const Camera2D*> ptrs;
            for (const Camera2D& c : cams) ptrs.push_back(&c);
            renderer_->render(list_, ptrs, clear);
            // The drawn list becomes the one to compare with next time, without a copy. list_
            // receives the older list, which is cleared below and whose vectors can be filled
            // again.
            std::swap(shown_.list, list_);
            shown_.cameras = std::move(cams);
            shown_.clear = clear;
            shown_.screen = screen;
        }
        if (first) gfx::startupMark("drawn");
        first = false;
        list_.clear();  // holds picture pointers only until drawn
    }
    // Runs without a renderer too, so a request never carries over into a later frame.
    fullScreen_.reset();  // asked for frame by frame
}

// Finds the frontmost running image under the point, or null. With >=, a later image wins a tie:
// of depths 1, 3 and 3, the second 3 is returned.
ScreenImage* Graphics::screenImageAt(Vec2 p) const {
    ScreenImage* best = nullptr;
    for (ScreenImage* i : screenImages_) {
        if (!i->isRunning() || !i->HitTest(p)) continue;
        if (!best || i->depth() >= best->depth()) best = i;
    }
    return best;
}

// Remembers which image each finger went down on, so the release goes to that image even if the
// finger has slid off it: down on A and up over B releases A. The object's path is stored rather
// than a pointer, so the entry stays valid if the image is destroyed meanwhile.
void Graphics::derivePointerPresses(InputState& input) {
    updateWidgets(input);
    for (const Touch& t : input.touches()) {
        if (t.phase == TouchPhase::Began) {
            if (ScreenImage* img = screenImageAt(t.position)) {
                std::string path = img->object().path();
                input.onPointer(path, true, true);
                pressed_.emplace_back(t.fingerId, std::move(path));
            }
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            auto it = std::find_if(pressed_.begin(), pressed_.end(),
                                   [&](const auto& p) { return p.first == t.fingerId; });
            if (it != pressed_.end()) {
                // The entry is erased only after its path has been passed on. A canceled touch
                // releases the image just as an ended one does, so no press is left in pressed_
                // for that finger.
                input.onPointer(it->second, false, true);
                pressed_.erase(it);
            }
        }
    }
}

void Graphics::updateWidgets(const InputState& input) {
    widgetInput_->update(widgets_, input);
}

namespace {
// Adds the fields shared by the widget types and returns the table, so a type's own fields can be
// chained on. &Widget::rect is a pointer to a member of Widget, not of T, so the value types are
// written out instead of deduced.
template <class T>
FieldTable<T>& widgetFields(FieldTable<T>& t) {
    return t.template field<Rect>("rect", &Widget::rect)
        .template field<Color>("background", &Widget::background)
        .template field<Color>("textColor", &Widget::textColor)
        .template field<int>("fontSize", &Widget::fontSize)
        .template field<std::string>("font", &Widget::font)
        .template field<bool>("interactable", &Widget::interactable);
}
}  // namespace

// The strings are the names used in data, apart from the C++ members: a member can be renamed
// freely, but a changed string no longer matches existing scenes.
void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.add<Camera>("Camera")
        .field("orthographicSize", &Camera::orthographicSize)
        .field("zoomFactor", &Camera::zoomFactor)
        .field("viewport", &Camera::viewport)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("cullingMask", &Camera::cullingMask)
        .field("depth", &Camera::depth)
        .field("guiCamera", &Camera::guiCamera)
        .field("background", &Camera::background);
    registry.add<SpriteRenderer>("SpriteRenderer")
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("size", &SpriteRenderer::size)
        .field("pivot", &SpriteRenderer::pivot)
        .message("SetSprite", &SpriteRenderer::SetSprite);
    registry.add<TextMesh>("TextMesh")
        .field("text", &TextMesh::text)
        .field("font", &TextMesh::font)
        .field("fontSize", &TextMesh::fontSize)
        .field("characterSize", &TextMesh::characterSize)
        .field("color", &TextMesh::color)
        .field("anchor", &TextMesh::anchor)
        .field("alignment", &TextMesh::alignment)
        .field("sortingOrder", &TextMesh::sortingOrder)
        .message("Commit", &TextMesh::Commit);
    registry.add<ScreenImage>("ScreenImage")
        .field("texture", &ScreenImage::texture)
        .field("pixelInset", &ScreenImage::pixelInset)
        .field("color", &ScreenImage::color)
        .message("SetTexture", &ScreenImage::SetTexture);
    // widgetFields takes a non-const reference, so each widget's table is first kept in a named
    // variable.
    auto label = registry.add<Label>("Label");
    widgetFields(label).field("text", &Label::text);
    auto button = registry.add<Button>("Button");
    widgetFields(button).field("text", &Button::text);
    auto toggle = registry.add<Toggle>("Toggle");
    widgetFields(toggle).field("text", &Toggle::text).field("isOn", &Toggle::isOn);
    auto slider = registry.add<Slider>("Slider");
    widgetFields(slider)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value);
    auto input = registry.add<InputField>("InputField");
    widgetFields(input)
        .field("text", &InputField::text)
        .field("password", &InputField::password)
        .field("characterLimit", &InputField::characterLimit);
    auto scroll = registry.add<ScrollArea>("ScrollArea");
    widgetFields(scroll)
        .field("horizontal", &ScrollArea::horizontal)
        .field("value", &ScrollArea::value)
        .field("contentSize", &ScrollArea::contentSize)
        .field("content", &ScrollArea::content)
        .field("view", &ScrollArea::view)
        .field("scrollRange", &ScrollArea::scrollRange)
        .field("snapPoints", &ScrollArea::snapPoints)
        .field("glideRate", &ScrollArea::glideRate);
}

}  // namespace zb
