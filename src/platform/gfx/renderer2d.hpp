// Draws a frame's draw list through each camera onto an SDL renderer.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/camera.hpp"
#include "platform/gfx/draw_list.hpp"
#include "platform/gfx/sdl_handles.hpp"

namespace zb::gfx {

// Order: cameras by increasing depth, each drawing the world items on its layers (higher
// sortingOrder in front; within an order, smaller z in front; then the order of adding); the
// screen images follow the GUI camera (or come after all cameras when there is none); the
// full-screen picture is drawn last.
//
// A software rasteriser pays for every pixel it fills, so nothing is filled that a later
// picture covers anyway: the rows of a camera's view that opaque pictures drawn later cover
// from edge to edge (a band of hills, the ground's tiles side by side) are cut out of what is
// drawn before them, and a view covered in full is not cleared first.
class Renderer2D {
  public:
    Renderer2D(SDL_Renderer* renderer, ImageCache& images, TextCache& texts);

    void render(const DrawList& list, std::span<const Camera2D* const> cameras,
                Color clear = Color::black());
    // Output size in pixels (high-DPI aware: may exceed the window's size in points).
    Vec2 outputSize() const;

    int drawCalls() const { return drawCalls_; }
    // Pixels the last drawn frame filled (each picture's on-screen box inside its clip), over
    // the screen's pixels, and the part of that which was blended: the software rasteriser
    // pays for every filled pixel, and twice for a blended one.
    double overdraw() const { return filled_ / std::max(1.0, screenPixels_); }
    double blendedOverdraw() const { return blended_ / std::max(1.0, screenPixels_); }

    // A frame that would draw exactly what the last one drew is not drawn again: the window
    // keeps showing it (a paused level, a menu at rest cost next to nothing). The caller says
    // so with keepFrame() instead of render(), and presents only when frameDrawn().
    void keepFrame() { drawn_ = false; }
    bool frameDrawn() const { return drawn_; }
    // The picture on screen (or the back buffer a screenshot reads) can no longer be trusted:
    // the window was exposed or resized, a screenshot is due, something else drew.
    void requestRedraw() { redraw_ = true; }
    bool redrawRequested() const { return redraw_; }

  private:
    // A sprite as it lands on the target.
    struct Placed {
        const ImageTexture* tex = nullptr;
        SDL_FRect dst{};
        double angle = 0;
        bool flipX = false, flipY = false;
    };
    struct Band {  // target rows [top, bottom) an opaque picture covers across a whole view
        int top, bottom;
    };
    struct Cover {  // opaque spans over the same rows, merged until they cross the view
        int top, bottom;
        std::vector<std::pair<float, float>> spans;
        bool full = false;
    };

    void prepareWorld(const DrawList& list, const Camera2D& camera, Vec2 screen,
                      const SDL_Rect& cameraClip);
    bool coversRows(int top, int bottom, size_t bandCount) const;
    void addCover(const SDL_FRect& area, const SDL_Rect& cameraClip);
    void drawWorld(const DrawList& list, const Camera2D& camera, Vec2 screen,
                   const SDL_Rect& cameraClip);
    bool place(const SpriteDraw& s, const Camera2D& camera, Vec2 screen, Placed& out);
    void drawPlaced(const Placed& p, Color color);
    void drawUncovered(const Placed& p, Color color, size_t bandCount);
    bool clipTo(const SDL_Rect& cameraClip, const Rect& itemClip, Vec2 screen);
    void drawText(const TextDraw& t, const Camera2D& camera, Vec2 screen);
    void drawScreenImages(const DrawList& list, Vec2 screen);
    void drawWidgets(const DrawList& list, Vec2 screen);
    void copyImage(const ImageTexture& tex, const SDL_FRect& dst, double angle,
                   const SDL_FPoint* pivot, Color color, bool flipX, bool flipY);
    // `picture`: the texture is one of the image cache's (it lives as long as this renderer's
    // use of it), so what it is made into may be kept.
    void copy(SDL_Texture* tex, const SDL_FRect& dst, double angle, const SDL_FPoint* pivot,
              Color color, bool flipX, bool flipY, const SDL_Rect* src = nullptr,
              bool picture = false);
    bool cutTurned(SDL_Rect& part, SDL_FRect& to, SDL_FPoint& turn, double angle, bool flipX,
                   bool flipY, const SDL_Rect& view);

    // SDL's software renderer scales (filtered) and turns a picture through temporary surfaces at
    // every copy: most of a drawn frame. A picture drawn at the same size and turn (in steps of
    // kTurnStepPixels at its corners) frame after frame is made so once and then copied plain.
    // Only pictures asked for kSteadyFrames frames in a row are made; those unused for
    // kUnusedFrames go, and the oldest go beyond kTransformedBudget bytes.
    struct TransformKey {
        const SDL_Texture* tex;
        int sx, sy, sw, sh;  // the texels
        int w, h;            // the pixels they cover, unturned
        int turn;            // in steps
        bool flipX, flipY;
        bool operator==(const TransformKey&) const = default;
    };
    struct TransformKeyHash {
        size_t operator()(const TransformKey& k) const;
    };
    struct Transformed {
        TexturePtr tex;
        int w = 0, h = 0;
        double centerX = 0, centerY = 0;  // where the picture's centre is on it
        long used = 0;
        size_t bytes = 0;
    };
    static constexpr double kTurnStepPixels = 0.25;
    static constexpr long kSteadyFrames = 4, kUnusedFrames = 30;
    static constexpr long kMaxTransformedPixels = 2560 * 1440;

  public:
    static constexpr size_t kTransformedBudget = size_t(64) << 20;
    // What is kept now (for tests and measurements).
    size_t transformedCount() const { return transformed_.size(); }
    size_t transformedBytes() const { return transformedBytes_; }

  private:
    bool drawTransformed(SDL_Texture* tex, const SDL_Rect& part, const SDL_FRect& to, double angle,
                         bool flipX, bool flipY, Color color, SDL_BlendMode mode,
                         const SDL_FPoint* turn = nullptr);
    Transformed makeTransformed(SDL_Texture* tex, const SDL_Rect& part, int w, int h, int bw,
                                int bh, double degrees, bool flipX, bool flipY);
    void trimTransformed();
    std::unordered_map<TransformKey, Transformed, TransformKeyHash> transformed_;
    struct Run {  // the frames in a row a picture not kept yet was asked for
        long first, last;
    };
    std::unordered_map<TransformKey, Run, TransformKeyHash> seen_;
    size_t transformedBytes_ = 0;
    long frame_ = 0;

    SDL_Renderer* renderer_;
    ImageCache& images_;
    TextCache& texts_;
    void countFill(const SDL_FRect& dst, bool blended);

    bool software_ = false;  // SDL's software renderer: see fitAxis
    int drawCalls_ = 0;
    double filled_ = 0, blended_ = 0, screenPixels_ = 0;
    bool drawn_ = false;
    bool redraw_ = true;
    struct Item {
        int sortingOrder;
        float z;
        unsigned seq;  // sprites first, then texts, each in the order added
    };
    std::vector<Item> order_;
    std::vector<Placed> placed_;     // per entry of order_ (sprites only)
    std::vector<size_t> coveredBy_;  // per entry of order_: bands_ drawn after it
    std::vector<Band> bands_;
    std::vector<Cover> covers_;
    std::vector<Band> scratch_;
    std::vector<unsigned> screenOrder_;
    Camera2D levelView_;               // the camera being drawn, unturned
    const Camera2D* level_ = nullptr;  // it, where its turn is too small to see
    Rect currentClip_;
    bool currentClipOpen_ = true;
};

}  // namespace zb::gfx
