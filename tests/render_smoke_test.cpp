// A fixture scene drawn in a window (SDL's dummy driver or Xvfb): the picture is not blank and
// a known sprite, text and screen image stand where the cameras put them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>

#include "own_display.hpp"
#include "platform/engine.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/registry.hpp"
#include "platform/screen.hpp"
#include "platform/text_mesh.hpp"
#include "platform/window_runner.hpp"

namespace zb {
namespace {

const std::string kFixtures = std::string(ZOLBAR_SOURCE_DIR) + "/tests/fixtures/render";
const std::string kFonts = std::string(ZOLBAR_SOURCE_DIR) + "/assets/fonts";

class Shot {
  public:
    explicit Shot(const std::string& file) {
        if (SDL_Surface* s = IMG_Load(file.c_str())) {
            rgb_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
        }
    }
    ~Shot() { SDL_FreeSurface(rgb_); }
    bool ok() const { return rgb_ != nullptr; }
    int width() const { return rgb_->w; }
    int height() const { return rgb_->h; }
    // Window pixels: origin top-left.
    Uint32 at(int x, int y) const {
        return static_cast<const Uint32*>(rgb_->pixels)[y * rgb_->pitch / 4 + x] & 0xffffff;
    }

  private:
    SDL_Surface* rgb_ = nullptr;
};

TEST(RenderSmoke, FixtureSceneInAWindow) {
    test::OwnDisplay display;  // no pointer or focus events from other tests
    Engine engine;
    RegisterRenderComponents(ComponentRegistry::global());
    engine.setService(std::make_shared<Graphics>(kFixtures, kFonts));
    ASSERT_TRUE(engine.loadSceneNow(kFixtures + "/smoke.scene.json"));

    const std::string file = testing::TempDir() + "render_smoke-" + std::to_string(getpid()) + ".png";
    std::remove(file.c_str());
    WindowOptions opt;
    opt.maxFrames = 3;
    opt.screenshotPath = file;
    opt.screenshotFrame = 1;
    ASSERT_EQ(RunEngineWindowed(engine, opt), 0);

    Shot shot(file);
    ASSERT_TRUE(shot.ok());
    ASSERT_EQ(shot.width(), 1280);
    ASSERT_EQ(shot.height(), 720);
    const Uint32 sky = 0x66b3ff;
    EXPECT_EQ(shot.at(5, 700), sky) << "the game camera clears with its background";

    // Zoom 0.9 with half-height 360: 0.9 pixels per unit. The book (40 x 20, scale 3) at
    // x = 200 covers 108 x 54 pixels around (820, 360). The far white sprite (8 x 4, scale 6)
    // at x = 120 covers 726..769: the book, nearer, hides its right end.
    EXPECT_EQ(shot.at(820, 360), 0xff0000u);
    EXPECT_EQ(shot.at(820 - 50, 360 + 24), 0xff0000u);
    EXPECT_EQ(shot.at(820 + 60, 360), sky);
    EXPECT_EQ(shot.at(740, 360), 0xffffffu) << "the far sprite shows left of the book";
    EXPECT_EQ(shot.at(768, 360), 0xff0000u) << "and is behind it where they overlap";

    // The score text, upper-left at GUI-camera offset (-600, 300): from pixel (40, 60) on.
    TextMesh* score = engine.find("GuiCamera/Score")->component<TextMesh>();
    Rect r = score->bounds();
    int lit = 0;
    for (int y = 60; y < 60 + int(r.height); ++y)
        for (int x = 40; x < 40 + int(r.width); ++x) lit += shot.at(x, y) == 0xffff00u;
    EXPECT_GT(lit, 200) << "yellow text pixels where the text stands";
    for (int x = 0; x < 1280; x += 7) EXPECT_NE(shot.at(x, 50), 0xffff00u) << "nothing above it";

    // The pause image: 80 pixels square, 20 pixels in from the top-right corner.
    EXPECT_EQ(shot.at(1280 - 60, 60), 0xffffffu);
    EXPECT_EQ(shot.at(1280 - 10, 60), sky);

    // The login button: 200 x 60 pixels, 20 above the bottom edge, centred, its label inside.
    EXPECT_EQ(shot.at(640 - 95, 720 - 25), 0x009900u);
    EXPECT_EQ(shot.at(640 - 105, 720 - 25), sky);
    int label = 0;
    for (int y = 720 - 80; y < 720 - 20; ++y)
        for (int x = 540; x < 740; ++x) label += shot.at(x, y) == 0xffffffu;
    EXPECT_GT(label, 50) << "white label text on the button";
}

}  // namespace
}  // namespace zb
