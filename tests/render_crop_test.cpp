// Textures cut to their visible texels: where a cut picture lands when drawn, flipped or turned,
// and which pictures count as opaque; rows that opaque pictures in front cover are not filled.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gfx/image_cache.hpp"
#include "platform/gfx/renderer2d.hpp"
#include "platform/gfx/text_cache.hpp"

namespace zb::gfx {
namespace {

const std::string kFonts = std::string(ZOLBAR_SOURCE_DIR) + "/assets/fonts";

// A 200 x 100 software target (1 unit = 1 pixel, world x -100..100, y -50..50) and pictures
// written to a folder of this test's own.
class RenderCrop : public testing::Test {
  protected:
    void SetUp() override {
        // Tests of one suite run side by side in processes of their own: the process id keeps
        // their folders apart (time since start and addresses can be the same in each).
        dir_ = std::filesystem::temp_directory_path() /
               ("zolbar-render-crop-" + std::to_string(getpid()) + "-" +
                std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(dir_);
        // 40 x 40, red square in its top-right quarter only; the rest transparent.
        write("corner.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
                            R"(<rect x="20" y="0" width="20" height="20" fill="#FF0000"/></svg>)");
        write("solid.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
                           R"(<rect x="0" y="0" width="20" height="10" fill="#00FF00"/></svg>)");
        write("empty.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
                           R"(</svg>)");
        // 40 x 40: a half-transparent sky over an opaque band, a hill band's shape.
        write("band.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
                          R"(<rect x="0" y="0" width="40" height="16" fill="#0000FF" )"
                          R"(fill-opacity="0.5"/><rect x="0" y="16" width="40" height="24" )"
                          R"(fill="#00FF00"/></svg>)");
        images_ = std::make_unique<ImageCache>(dir_.string());
        images_->setRasterCacheDir({});
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_TRUE(sdl_) << SDL_GetError();
        images_->setRenderer(sdl_);
        texts_.setRenderer(sdl_);
        camera_.orthographicSize = 50;
    }
    void TearDown() override {
        images_->setRenderer(nullptr);
        texts_.setRenderer(nullptr);
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
        std::filesystem::remove_all(dir_);
    }
    void write(const char* name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    void render(const SpriteDraw& s) { render(std::vector<SpriteDraw>{s}); }
    // Draws back to front in the order given; returns the pixels filled over the screen's.
    double render(const std::vector<SpriteDraw>& sprites) {
        DrawList list;
        list.sprites = sprites;
        Renderer2D r(sdl_, *images_, texts_);
        const Camera2D* cams[] = {&camera_};
        r.render(list, cams, {0, 0, 0, 1});
        return r.overdraw();
    }
    SpriteDraw sprite(const char* name, Vec2 center, Vec2 size, float z = 0) {
        SpriteDraw s;
        s.image = images_->get(name).get();
        s.center = {center.x, center.y, z};
        s.size = size;
        return s;
    }
    Uint32 at(int x, int y) const {  // world point -> 0xRRGGBB
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                                    (50 - y - 1) * surface_->pitch);
        return row[100 + x] & 0xffffff;
    }

    std::filesystem::path dir_;
    std::unique_ptr<ImageCache> images_;
    TextCache texts_{kFonts};
    Camera2D camera_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
};

TEST_F(RenderCrop, TexturesKeepOnlyTheVisibleBoxAndKnowWhenTheyAreOpaque) {
    const ImageTexture* corner = images_->texture(*images_->get("corner"), 1);
    ASSERT_TRUE(corner);
    int w = 0, h = 0;
    SDL_QueryTexture(corner->get(), nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 21) << "the red half and one transparent column of rim";
    EXPECT_EQ(h, 21);
    EXPECT_FLOAT_EQ(corner->part.x, 19.0f / 40);
    EXPECT_FLOAT_EQ(corner->part.y, 0);
    EXPECT_FALSE(corner->opaque) << "its rim is transparent";

    const ImageTexture* solid = images_->texture(*images_->get("solid"), 1);
    ASSERT_TRUE(solid);
    EXPECT_TRUE(solid->opaque);
    EXPECT_FLOAT_EQ(solid->part.w, 1);

    const ImageTexture* empty = images_->texture(*images_->get("empty"), 1);
    ASSERT_TRUE(empty) << "nothing visible is still a picture";
    SDL_QueryTexture(empty->get(), nullptr, nullptr, &w, &h);
    EXPECT_EQ(w * h, 1);
}

TEST_F(RenderCrop, ACutPictureLandsWhereTheWholeOneWouldFlippedOrTurned) {
    // Centred on (0, 0), 40 x 40: the red quarter covers x 0..20, y 0..20 unflipped.
    struct Case {
        const char* what;
        bool flipX, flipY;
        float rotation;
        int redX, redY;  // a point inside the red quarter
    };
    const Case cases[] = {
        {"plain", false, false, 0, 10, 10},
        {"flipped across", true, false, 0, -10, 10},
        {"flipped upside down", false, true, 0, 10, -10},
        {"turned a quarter counter-clockwise", false, false, 90, -10, 10},
    };
    for (const Case& c : cases) {
        SpriteDraw s;
        s.image = images_->get("corner").get();
        s.center = {0, 0, 0};
        s.size = {40, 40};
        s.flipX = c.flipX;
        s.flipY = c.flipY;
        s.rotation = c.rotation;
        render(s);
        EXPECT_EQ(at(c.redX, c.redY), 0xff0000u) << c.what;
        EXPECT_EQ(at(-c.redX, -c.redY), 0x000000u) << c.what;
        EXPECT_EQ(at(c.redX, -c.redY), 0x000000u) << c.what;
        EXPECT_EQ(at(-c.redX, c.redY), 0x000000u) << c.what;
    }
}

// Stretched far past the screen on every side (a layer under the track is: texel for pixel
// across, stretched down), a picture shows the part of it that lies on screen, mirrored too: the
// software renderer gets only the texels that reach the screen.
TEST_F(RenderCrop, AStretchedPictureReachingPastTheScreenShowsItsPartOnScreen) {
    // Red, green, blue and white stripes, a quarter of the width each.
    auto stripes = [](int w) {
        std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" +
                          std::to_string(4 * w) + R"(" height="10">)";
        const char* colours[] = {"#FF0000", "#00FF00", "#0000FF", "#FFFFFF"};
        for (int i = 0; i < 4; ++i)
            svg += "<rect x=\"" + std::to_string(i * w) + "\" width=\"" + std::to_string(w) +
                   "\" height=\"10\" fill=\"" + colours[i] + "\"/>";
        return svg + "</svg>";
    };
    write("stripes.svg", stripes(10));   // stretched both ways
    write("wide.svg", stripes(100));     // texel for pixel across
    // World x -260..140 in stripes 100 wide; the screen shows x -100..100.
    for (const char* name : {"stripes", "wide"}) {
        for (bool flipX : {false, true}) {
            SpriteDraw s = sprite(name, {-60, 0}, {400, 300});
            s.flipX = flipX;
            render(s);
            EXPECT_EQ(at(-80, 0), flipX ? 0x0000ffu : 0x00ff00u) << name << " flipped " << flipX;
            EXPECT_EQ(at(-10, 40), flipX ? 0x00ff00u : 0x0000ffu) << name << " flipped " << flipX;
            EXPECT_EQ(at(70, -45), flipX ? 0xff0000u : 0xffffffu) << name << " flipped " << flipX;
        }
    }
}

// A picture opaque below its top part draws that band unblended, with the same pixels as the
// whole picture drawn blended: upright and upside down.
TEST_F(RenderCrop, AnOpaqueBandDrawsUnblendedAndLooksTheSame) {
    const ImageTexture* band = images_->texture(*images_->get("band"), 1);
    ASSERT_TRUE(band);
    EXPECT_FALSE(band->opaque);
    EXPECT_EQ(band->opaqueTop, 17) << "one row inside the opaque run: filtering reads no sky";
    EXPECT_EQ(band->opaqueBottom, 39);
    for (bool flipY : {false, true}) {
        SpriteDraw s;
        s.image = images_->get("band").get();
        s.center = {0, 0, 0};
        s.size = {40, 40};
        s.flipY = flipY;
        render(s);
        int sky = flipY ? -15 : 15, grass = flipY ? 10 : -10;
        Uint32 blue = at(0, sky);
        EXPECT_TRUE(blue >= 0x78 && blue <= 0x88) << "the sky blended over black: " << blue;
        EXPECT_EQ(at(0, grass), 0x00ff00u) << flipY;
        EXPECT_EQ(at(0, flipY ? 19 : -19), 0x00ff00u) << "the band's last rows, flipped " << flipY;
        EXPECT_EQ(at(0, flipY ? -3 : 3), 0x00ff00u) << "its first rows, flipped " << flipY;
    }
}

// A red picture fills the screen behind; what stands in front decides which of its rows are
// still filled. The pixels are those of drawing everything whole.
TEST_F(RenderCrop, RowsCoveredEdgeToEdgeByOpaquePicturesInFrontAreNotFilled) {
    write("back.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)"
                      R"(<rect width="200" height="100" fill="#FF0000"/></svg>)");
    struct Case {
        const char* what;
        std::vector<SpriteDraw> front;
        Uint32 middleLeft, middleRight;  // at y 0, x -50 and 50
        double fill;                     // screens, give or take the rows kept at the edges
    };
    auto faded = sprite("solid", {0, 0}, {200, 40}, -1);
    faded.color.a = 0.5f;
    auto turned = sprite("solid", {0, 0}, {200, 40}, -1);
    turned.rotation = 180;
    const Case cases[] = {
        {"one picture across", {sprite("solid", {0, 0}, {200, 40}, -1)}, 0x00ff00, 0x00ff00, 1.0},
        {"two tiles side by side, off the pixel grid",
         {sprite("solid", {-50.3f, 0.3f}, {101, 40}, -1),
          sprite("solid", {50.7f, 0.3f}, {101, 40}, -1)},
         0x00ff00, 0x00ff00, 1.0},
        {"half the width", {sprite("solid", {-50, 0}, {100, 40}, -1)}, 0x00ff00, 0xff0000, 1.2},
        {"faded", {faded}, 0x7f7f00, 0x7f7f00, 1.4},
        {"turned", {turned}, 0x00ff00, 0x00ff00, 1.4},
        // Its lower 24 rows of 40 are opaque: the red shows through the upper ones, blended.
        {"an opaque band", {sprite("band", {0, 0}, {200, 40}, -1)}, 0x00ff00, 0x00ff00, 1.18},
    };
    for (const Case& c : cases) {
        std::vector<SpriteDraw> all{sprite("back", {0, 0}, {200, 100})};
        all.insert(all.end(), c.front.begin(), c.front.end());
        const double fill = render(all);
        EXPECT_NEAR(fill, c.fill, 0.045) << c.what;
        auto near = [](Uint32 got, Uint32 want) {
            for (int shift : {0, 8, 16})
                if (std::abs(int((got >> shift) & 255) - int((want >> shift) & 255)) > 2)
                    return false;
            return true;
        };
        EXPECT_PRED2(near, at(-50, -5), c.middleLeft) << c.what;
        EXPECT_PRED2(near, at(50, -5), c.middleRight) << c.what;
        EXPECT_EQ(at(0, 45), 0xff0000u) << c.what << ": the rows above, filled";
        EXPECT_EQ(at(0, -45), 0xff0000u) << c.what << ": the rows below";
        EXPECT_EQ(at(0, 22), 0xff0000u) << c.what << ": right above the picture in front";
        EXPECT_EQ(at(0, -22), 0xff0000u) << c.what << ": right below it";
    }
}

// A screen covered by an opaque picture is not cleared first; one that is not quite covered
// is. Either way no pixel keeps what the target held before.
TEST_F(RenderCrop, NoPixelKeepsAnEarlierFrame) {
    write("back.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)"
                      R"(<rect width="200" height="100" fill="#FF0000"/></svg>)");
    for (Vec2 at : {Vec2{0, 0}, Vec2{0.3f, 0.2f}, Vec2{-0.5f, 0.5f}, Vec2{1, 0}, Vec2{0, -2}}) {
        SDL_FillRect(surface_, nullptr, 0xffffffff);
        render(sprite("back", at, {200, 100}));
        const auto* px = static_cast<const Uint32*>(surface_->pixels);
        int stale = 0;
        for (int i = 0; i < surface_->w * surface_->h; ++i) stale += (px[i] & 0xffffff) == 0xffffff;
        EXPECT_EQ(stale, 0) << at.x << ", " << at.y;
    }
}

// A wide picture with little to show (two squares far apart over nothing, a tree-and-fence
// layer's shape) fills only the stretches around them, and looks as when drawn whole (which
// the faintest fade makes it).
TEST_F(RenderCrop, AWideMostlyEmptyPictureFillsOnlyWhereItShows) {
    // The middle half is on screen; dots at the far edges keep the texture wide.
    write("sparse.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="80">)"
                        R"(<rect x="0" y="0" width="4" height="4" fill="#FFFFFF"/>)"
                        R"(<rect x="396" y="76" width="4" height="4" fill="#FFFFFF"/>)"
                        R"(<rect x="112" y="5" width="30" height="30" fill="#FF8000"/>)"
                        R"(<circle cx="262" cy="55" r="20" fill="#2080FF" fill-opacity="0.7"/>)"
                        R"(</svg>)");
    const ImageTexture* tex = images_->texture(*images_->get("sparse"), 1);
    ASSERT_TRUE(tex);
    EXPECT_FALSE(tex->spans.empty());
    auto pixels = [&] {
        const auto* p = static_cast<const Uint32*>(surface_->pixels);
        return std::vector<Uint32>(p, p + surface_->w * surface_->h);
    };
    for (int flip = 0; flip < 4; ++flip) {
        // On whole pixels: the software target of these tests rounds each piece's position.
        auto s = sprite("sparse", {3, -2}, {400, 80});
        s.flipX = flip & 1;
        s.flipY = flip & 2;
        s.color.a = 254.0f / 255;
        const double wholeFill = render(std::vector<SpriteDraw>{s});
        const auto whole = pixels();
        s.color.a = 1;
        const double fill = render(std::vector<SpriteDraw>{s});
        const auto spans = pixels();
        EXPECT_LT(fill, wholeFill * 0.6) << flip;
        EXPECT_GT(std::count(whole.begin(), whole.end(), 0xff000000u), 12000) << "the black";
        EXPECT_LT(std::count(whole.begin(), whole.end(), 0xff000000u), 18500) << "the squares";
        int off = 0;
        for (size_t i = 0; i < whole.size(); ++i)
            for (int shift : {0, 8, 16})
                off += std::abs(int((whole[i] >> shift) & 255) - int((spans[i] >> shift) & 255)) > 3;
        EXPECT_EQ(off, 0) << "flip " << flip;
    }
}

// A camera a shake left turned by a hair (a few hundredths of a degree) draws as if level while
// the corners of its view move by under two pixels, and a picture turned against the view draws
// unturned where no corner of it would move by a visible part of a pixel: the turned copy costs
// many times the plain one. A turn that shows is still drawn turned.
TEST_F(RenderCrop, ATurnTooSmallToSeeDrawsUnturned) {
    write("back.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">)"
                      R"(<rect width="100" height="50" fill="#FF0000"/></svg>)");
    auto pixels = [&] {
        const auto* p = static_cast<const Uint32*>(surface_->pixels);
        return std::vector<Uint32>(p, p + surface_->w * surface_->h);
    };
    render(sprite("back", {0, 0}, {100, 50}));
    const auto level = pixels();
    struct Case {
        float sprite, camera;
        bool same;
    };
    // The view's corners lie 112 pixels from its centre: a camera turned by 1 degree moves them
    // by two.
    for (Case c : {Case{0.05f, 0, true}, Case{0, 359.95f, true}, Case{360.03f, 0.03f, true},
                   Case{30, 30, true}, Case{0, 0.9f, true}, Case{2, 0, false}, Case{0, 1.1f, false}}) {
        SpriteDraw s = sprite("back", {0, 0}, {100, 50});
        s.rotation = c.sprite;
        camera_.rotation = c.camera;
        render(s);
        camera_.rotation = 0;
        EXPECT_EQ(pixels() == level, c.same) << c.sprite << " under a camera at " << c.camera;
    }
}

// A picture drawn at the same size (and turn) four frames in a row is scaled and turned once and
// then copied plain: scaled (and flipped) it looks exactly as when drawn directly; turned (and
// faded) it lands within a pixel of it with the same colours. What is kept stays bounded: a
// picture whose size changes every frame (a zooming camera) is never kept, and one no longer
// drawn is let go.
TEST_F(RenderCrop, KeptScaledAndTurnedPicturesLookTheSameAndStayBounded) {
    write("back.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)"
                      R"(<rect width="200" height="100" fill="#406080"/></svg>)");
    write("mark.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
                      R"(<rect x="4" y="6" width="22" height="12" fill="#FF0000"/>)"
                      R"(<circle cx="26" cy="26" r="11" fill="#20E040" fill-opacity="0.6"/></svg>)");
    auto pixels = [&] {
        const auto* p = static_cast<const Uint32*>(surface_->pixels);
        return std::vector<Uint32>(p, p + surface_->w * surface_->h);
    };
    // Where the pixels with much of one channel are, and how many.
    struct Blob {
        double x = 0, y = 0, n = 0;
    };
    auto blob = [&](const std::vector<Uint32>& px, int shift) {
        Blob b;
        for (size_t i = 0; i < px.size(); ++i)
            if (((px[i] >> shift) & 255) > 150) b.x += double(i % 200), b.y += double(i / 200), ++b.n;
        if (b.n > 0) b.x /= b.n, b.y /= b.n;
        return b;
    };
    struct Case {
        const char* what;
        Vec2 size;
        float rotation;
        bool flipX;
        float alpha;
    };
    const Case cases[] = {
        {"scaled down", {29, 23}, 0, false, 1},
        {"scaled up and flipped", {71, 57}, 0, true, 1},
        {"turned", {40, 40}, 23, false, 1},
        {"scaled, turned, flipped and faded", {63, 47}, -131, true, 0.8f},
    };
    for (const Case& c : cases) {
        Renderer2D r(sdl_, *images_, texts_);
        const Camera2D* cams[] = {&camera_};
        DrawList list;
        list.sprites = {sprite("back", {0, 0}, {200, 100}, 1), sprite("mark", {13.3f, -4.6f}, c.size)};
        list.sprites[1].rotation = c.rotation;
        list.sprites[1].flipX = c.flipX;
        list.sprites[1].color.a = c.alpha;
        r.render(list, cams, {0, 0, 0, 1});
        const auto direct = pixels();
        for (int frame = 1; frame < 4; ++frame) {
            EXPECT_EQ(r.transformedCount(), 0u) << c.what << ": not yet four frames in a row, drawn directly";
            r.render(list, cams, {0, 0, 0, 1});
        }
        for (int frame = 0; frame < 3; ++frame) {
            if (frame > 0) r.render(list, cams, {0, 0, 0, 1});
            EXPECT_EQ(r.transformedCount(), 1u) << c.what;
            const auto kept = pixels();
            if (c.rotation == 0) {
                EXPECT_TRUE(kept == direct) << c.what;
                continue;
            }
            for (int shift : {16, 8}) {  // the red box, the green disc
                const Blob a = blob(direct, shift), b = blob(kept, shift);
                EXPECT_GT(a.n, 40) << c.what;
                EXPECT_NEAR(b.n, a.n, a.n * 0.1) << c.what;
                EXPECT_NEAR(b.x, a.x, 1.0) << c.what;
                EXPECT_NEAR(b.y, a.y, 1.0) << c.what;
            }
        }
    }

    Renderer2D r(sdl_, *images_, texts_);
    const Camera2D* cams[] = {&camera_};
    DrawList list;
    list.sprites = {sprite("mark", {0, 0}, {40, 40})};
    for (int frame = 0; frame < 40; ++frame) {  // zooming in
        list.sprites[0].size = {40.0f + 3.0f * float(frame), 30.0f + 2.0f * float(frame)};
        r.render(list, cams, {0, 0, 0, 1});
    }
    EXPECT_EQ(r.transformedCount(), 0u) << "a new size every frame is never kept";
    for (int frame = 0; frame < 4; ++frame) r.render(list, cams, {0, 0, 0, 1});
    EXPECT_EQ(r.transformedCount(), 1u) << "the zoom came to rest";
    list.sprites.clear();
    for (int frame = 0; frame < 100; ++frame) r.render(list, cams, {0, 0, 0, 1});
    EXPECT_EQ(r.transformedCount(), 0u) << "not drawn for a while: let go";
    EXPECT_EQ(r.transformedBytes(), 0u);
}

}  // namespace
}  // namespace zb::gfx
