// Image and text caches and the draw order, drawn by SDL's software renderer onto a surface.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/gfx/image_cache.hpp"
#include "platform/gfx/renderer2d.hpp"
#include "platform/gfx/text_cache.hpp"
#include "platform/log.hpp"

namespace zb::gfx {
namespace {

// Checks the picture and text caches and then what Renderer2D makes of a draw list, reading single
// pixels back from an SDL surface in memory. The caches answer size questions without a renderer
// but need one to make textures. Canvas tests fill a DrawList with pictures from the cache, call
// render and probe world points with at(). Each render starts from black, while cached textures
// live on between calls until TearDown detaches the renderer.
const std::string kFixtures = std::string(ZOLBAR_SOURCE_DIR) + "/tests/fixtures/render";
const std::string kFonts = std::string(ZOLBAR_SOURCE_DIR) + "/assets/fonts";

TEST(RenderImages, SizesAreKnownWithoutARenderer) {
    ImageCache cache(kFixtures);
    struct Case {
        const char* path;
        Vec2 size;
        bool vector;
    };
    const Case cases[] = {
        {"box", {40, 20}, true},           // width and height attributes
        {"box.svg", {40, 20}, true},       // with its extension
        {"viewbox_only", {64, 32}, true},  // only a viewBox
        {"white8x4", {8, 4}, false},       // PNG header
        {"IOn", {40, 20}, true},           // a bare sprite name, under Sprites/
    };
    for (const Case& c : cases) {
        auto image = cache.get(c.path);
        ASSERT_TRUE(image) << c.path;
        EXPECT_EQ(image->size(), c.size) << c.path;
        EXPECT_EQ(image->isVector(), c.vector) << c.path;
        // Sizes come from the picture files themselves, so code can lay sprites out before a
        // renderer exists.
        EXPECT_EQ(cache.texture(*image, 1), nullptr) << "no renderer, no texture";
    }
    // Compares the returned pointers, not the contents: both calls must give the same image
    // object.
    EXPECT_EQ(cache.get("box"), cache.get("box")) << "loaded once";
}

TEST(RenderImages, MissingBrokenAndEscapingPathsYieldNothingAndLogOnce) {
    log::Capture cap;
    ImageCache cache(kFixtures);
    // "../render/box" leads back to a picture that does exist in the fixtures folder, so its
    // refusal comes from the path and not from a missing file.
    for (const char* path : {"Images/Gui/Nothing", "broken", "../render/box", "/etc/passwd", ""}) {
        EXPECT_EQ(cache.get(path), nullptr) << path;
        // The second request checks that a failure is remembered: the counts below would be 2 if
        // each request logged again.
        EXPECT_EQ(cache.get(path), nullptr) << path;
    }
    EXPECT_EQ(cap.count("Resource not found: Images/Gui/Nothing"), 1u);
    EXPECT_EQ(cap.count("broken.png could not be read"), 1u);
    EXPECT_EQ(cap.count("Resource not found: ../render/box"), 1u);
}

// The expected level is the base-2 logarithm of the request, rounded up and held between -4 and 2.
// So 1.01 already needs level 1, 3 needs level 2 (four texels per unit), and 100 stops at 2. Zero
// and negative requests have no logarithm and get the lowest level.
TEST(RenderImages, RasterLevelsArePowersOfTwoAtOrAboveTheRequest) {
    struct Case {
        float ppu;
        int level;
    };
    for (Case c : {Case{1, 0}, Case{0.7f, 0}, Case{0.5f, -1}, Case{1.01f, 1}, Case{2, 1},
                   Case{3, 2}, Case{100, 2}, Case{0, -4}, Case{-1, -4}, Case{0.001f, -4}}) {
        EXPECT_EQ(ImageCache::levelFor(c.ppu), c.level) << c.ppu;
    }
}

// A 200 x 100 target drawn by the software renderer; pixels read back as 0xRRGGBB.
class RenderCanvas : public testing::Test {
  protected:
    // The surface must exist before the renderer that draws into it, and the renderer before the
    // caches can make textures. A failed assertion here keeps the test body from running.
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_TRUE(sdl_) << SDL_GetError();
        images_.setRenderer(sdl_);
        texts_.setRenderer(sdl_);
        camera_.orthographicSize = 50;  // 1 unit = 1 pixel; the world spans x -100..100
    }
    // The caches outlive this method as members, and SDL frees a renderer's textures along with
    // it. They must let go of theirs before the renderer is destroyed, and the surface goes last
    // because the renderer draws into it.
    void TearDown() override {
        images_.setRenderer(nullptr);
        texts_.setRenderer(nullptr);
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }
    // Without cameras the default one is used. A new Renderer2D per call means that only the
    // caches carry anything over from one render to the next.
    void render(const DrawList& list, std::initializer_list<const Camera2D*> cams = {}) {
        Renderer2D r(sdl_, images_, texts_);
        std::vector<const Camera2D*> v(cams);
        if (v.empty()) v.push_back(&camera_);
        r.render(list, v, {0, 0, 0, 1});
    }
    // Pixel at world point (x, y) of the default camera, i.e. screen pixel (100 + x, 50 + y).
    Uint32 at(int x, int y) const {
        // World y points up and surface rows run down: y 49 is row 0 and y -50 is row 99. The
        // extra 1 keeps the row within 0 to 99.
        int px = 100 + x, py = 50 - y - 1;
        // The pitch is in bytes, so the row offset is added to a byte pointer before the cast to
        // 32-bit pixels.
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                                    py * surface_->pitch);
        return row[px] & 0xffffff;
    }
    SpriteDraw sprite(const char* path, Vec3 center, Vec2 size) {
        SpriteDraw s;
        // Only a raw pointer is stored; the cache keeps the picture alive. An unknown path leaves
        // it null, which the missing-image case relies on.
        s.image = images_.get(path).get();
        s.center = center;
        s.size = size;
        return s;
    }

    ImageCache images_{kFixtures};
    TextCache texts_{kFonts};
    Camera2D camera_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
};

TEST_F(RenderCanvas, NearerDepthInFrontUnlessSortingOrderSaysOtherwise) {
    for (bool nearFirst : {false, true}) {
        DrawList list;
        SpriteDraw farRed = sprite("box", {0, 0, 5}, {40, 20});
        SpriteDraw nearWhite = sprite("white8x4", {0, 0, 1}, {20, 10});
        if (nearFirst) {
            list.sprites = {nearWhite, farRed};
        } else {
            list.sprites = {farRed, nearWhite};
        }
        render(list);
        // White covers x -10 to 10 and red -20 to 20, so the three probes hit both sprites, red
        // alone and bare background.
        EXPECT_EQ(at(0, 0), 0xffffffu) << "the nearer sprite covers, whatever the order added";
        EXPECT_EQ(at(15, 0), 0xff0000u);
        EXPECT_EQ(at(50, 0), 0x000000u);
    }
    DrawList list;
    SpriteDraw farRed = sprite("box", {0, 0, 5}, {40, 20});
    // The red sprite is both farther away and first in the list, so nothing but its sorting order
    // can bring it to the front.
    farRed.sortingOrder = 1;
    list.sprites = {farRed, sprite("white8x4", {0, 0, 1}, {20, 10})};
    render(list);
    EXPECT_EQ(at(0, 0), 0xff0000u);
}

TEST_F(RenderCanvas, FlipTintAlphaAndMissingImages) {
    DrawList list;
    SpriteDraw halves = sprite("viewbox_only", {-50, 0, 0}, {64, 32});  // green left, blue right
    // The picture's colours meet at its centre. Flipped around x 50, the point at 40 must turn
    // blue and the one at 60 green.
    SpriteDraw flipped = halves;
    flipped.center.x = 50;
    flipped.flipX = true;
    SpriteDraw tinted = sprite("white8x4", {0, 30, 0}, {16, 8});
    tinted.color = {1, 0, 0, 1};
    SpriteDraw invisible = sprite("box", {0, -30, 0}, {40, 10});
    invisible.color.a = 0;
    // Its 40 x 40 area covers the origin, where the last probe expects bare background.
    SpriteDraw missing = sprite("NoSuchPicture", {0, 0, 0}, {40, 40});
    list.sprites = {halves, flipped, tinted, invisible, missing};
    render(list);
    EXPECT_EQ(at(-60, 0), 0x00ff00u);
    EXPECT_EQ(at(-40, 0), 0x0000ffu);
    EXPECT_EQ(at(40, 0), 0x0000ffu);
    EXPECT_EQ(at(60, 0), 0x00ff00u);
    EXPECT_EQ(at(0, 30), 0xff0000u);
    EXPECT_EQ(at(0, -30), 0x000000u);
    EXPECT_EQ(at(0, 0), 0x000000u);
}

TEST_F(RenderCanvas, CamerasByDepthLayersZoomAndScreenImagesOnTop) {
    Camera2D game = camera_;
    // One bit per layer number: the game camera sees layer 0 alone and the GUI camera layer 5
    // alone.
    game.cullingMask = 1u << 0;
    game.zoomFactor = 0.5f;  // shows twice the world: a 40-unit box covers 20 pixels
    Camera2D gui = camera_;
    gui.cullingMask = 1u << 5;
    gui.depth = 1;
    gui.drawsScreenImages = true;

    DrawList list;
    list.sprites.push_back(sprite("box", {0, 0, 0}, {40, 20}));  // layer 0: game camera
    SpriteDraw hud = sprite("white8x4", {-80, 40, 0}, {16, 8});
    hud.layer = 5;
    list.sprites.push_back(hud);
    // In screen pixels, 20 x 10 from the corner. Its green left half covers world x -100 to -90,
    // where the last probe looks.
    ScreenImageDraw corner{images_.get("viewbox_only").get(), {0, 0, 20, 10}, {}, 0};
    list.screenImages.push_back(corner);
    render(list, {&gui, &game});  // given out of order on purpose

    EXPECT_EQ(at(9, 0), 0xff0000u);
    EXPECT_EQ(at(12, 0), 0x000000u) << "zoomed out: the box is half as wide on screen";
    EXPECT_EQ(at(-80, 40), 0xffffffu) << "the GUI camera draws its layer unzoomed";
    EXPECT_EQ(at(-95, -48), 0x00ff00u) << "screen images count from the bottom-left corner";
}

TEST_F(RenderCanvas, FullScreenPictureCoversEverything) {
    DrawList list;
    list.sprites.push_back(sprite("box", {0, 0, 0}, {40, 20}));
    list.fullScreen = images_.get("white8x4").get();
    render(list);
    // The 8 x 4 picture must stretch to all 200 x 100 pixels. The probes are two opposite corner
    // pixels and the origin, which the red box would otherwise hold.
    for (auto [x, y] : {std::pair{-100, -50}, {0, 0}, {99, 49}}) EXPECT_EQ(at(x, y), 0xffffffu);
}

TEST_F(RenderCanvas, TextStandsAtItsAnchorWithTheMeasuredSize) {
    Vec2 one = texts_.measure("", 20, "Score: 10");
    // The second line is narrower, so the width stays that of the widest line while the height
    // doubles.
    Vec2 two = texts_.measure("", 20, "Score: 10\nx");
    EXPECT_GT(one.x, 40);
    EXPECT_EQ(two.x, one.x);
    EXPECT_EQ(two.y, 2 * one.y);

    DrawList list;
    TextDraw t;
    t.text = "Score: 10";
    t.fontSize = 20;
    t.position = {-90, 40, 0};
    t.anchor = TextAnchor::UpperLeft;
    t.color = {1, 1, 0, 1};
    list.texts.push_back(t);
    render(list);
    // With an upper-left anchor the text hangs down from its position, so the rectangle's lower
    // edge is 40 minus the text height.
    Rect r = TextWorldRect(one, 1, t.position, t.anchor);
    EXPECT_EQ(r, (Rect{-90, 40 - one.y, one.x, one.y}));
    int lit = 0, stray = 0, blue = 0;
    for (int y = -49; y < 50; ++y) {
        for (int x = -100; x < 100; ++x) {
            Uint32 p = at(x, y);
            if (p == 0) continue;
            // The pixel named x covers x to x + 1, so one that starts up to a unit before the
            // rectangle can still overlap it. The same holds for y.
            bool inside = x >= r.x - 1 && x <= r.x + r.width && y >= r.y - 1 && y <= r.y + r.height;
            (inside ? lit : stray) += 1;
            // Yellow has no blue, and blending it over black adds none, so even the softened glyph
            // edges must have a zero blue channel.
            if (p & 0xff) ++blue;
        }
    }
    EXPECT_EQ(blue, 0) << "tinted yellow";
    // Without this check a blank surface would pass the other two counts.
    EXPECT_GT(lit, 50);
    EXPECT_EQ(stray, 0);
}

TEST(RenderText, CacheReusesAndForgetsTexturesAndMissingFontsMeasureZero) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    log::Capture cap;
    {
        // The inner scope ends the cache's life before the renderer is destroyed below.
        TextCache texts(kFonts);
        EXPECT_EQ(texts.texture("", 20, "a", TextAlignment::Left), nullptr) << "no renderer yet";
        texts.setRenderer(sdl);
        SDL_Texture* a = texts.texture("DejaVuSans-Bold", 20, "Books: 3", TextAlignment::Center);
        ASSERT_NE(a, nullptr);
        int w = 0, h = 0;
        SDL_QueryTexture(a, nullptr, nullptr, &w, &h);
        // The texture is exactly as large as measured, so layout done from measure alone matches
        // what is drawn.
        EXPECT_EQ((Vec2{float(w), float(h)}), texts.measure("DejaVuSans-Bold", 20, "Books: 3"));
        EXPECT_EQ(texts.texture("DejaVuSans-Bold", 20, "Books: 3", TextAlignment::Center), a);
        EXPECT_EQ(texts.cachedTextures(), 1u);
        // The text is not requested during these frames, so once kKeepFrames is well past the
        // cache drops its texture. The pointer a must not be used from here on.
        for (long i = 0; i < TextCache::kKeepFrames + 61; ++i) texts.endFrame();
        EXPECT_EQ(texts.cachedTextures(), 0u);

        EXPECT_EQ(texts.measure("NoSuchFont", 20, "x"), (Vec2{0, 0}));
        // Another size and another text for the same unknown font: the count of 1 below shows that
        // the message appears once per font name.
        EXPECT_EQ(texts.measure("NoSuchFont", 30, "y"), (Vec2{0, 0}));
        EXPECT_EQ(texts.measure("../fonts/DejaVuSans", 30, "y"), (Vec2{0, 0}));
        EXPECT_EQ(texts.texture("", 20, "", TextAlignment::Left), nullptr);
        texts.setRenderer(nullptr);
    }
    EXPECT_EQ(cap.count("Font not found: NoSuchFont"), 1u);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace zb::gfx
