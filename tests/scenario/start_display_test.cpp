// The start of level 1 as a player sees it, from the real program's screenshot: the start button
// and its "TAP TO RUN" stand in front of every world object, with nothing of the track (the
// fence, the books, the grass) showing through or over them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <string>

#include "own_display.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

struct Rgb {
    float r, g, b;
};

Rgb at(SDL_Surface* s, int x, int y) {
    Uint32 p = static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x];
    return {float(p >> 16 & 0xff), float(p >> 8 & 0xff), float(p & 0xff)};
}

// Distance of a colour from the line between two others: a pixel of ink letters on a cream card
// (their edges blend the two) lies on it; the fence, grass, sky and books lie well off it.
float offLine(Rgb c, Rgb a, Rgb b) {
    const float dx = b.r - a.r, dy = b.g - a.g, dz = b.b - a.b;
    float t =
        ((c.r - a.r) * dx + (c.g - a.g) * dy + (c.b - a.b) * dz) / (dx * dx + dy * dy + dz * dz);
    t = std::fmax(0, std::fmin(1, t));
    const float ex = c.r - (a.r + t * dx), ey = c.g - (a.g + t * dy), ez = c.b - (a.b + t * dz);
    return std::sqrt(ex * ex + ey * ey + ez * ez);
}

TEST(StartDisplay, TapToRunStandsOnItsOwnCardInFrontOfTheTrack) {
    test::OwnDisplay display;
    test::TempDir tmp;
    const std::string png = tmp.file("start.png");
    auto r = test::runZolbar({"--prefs", tmp.file("p.sqlite"), "--scene", "1", "--frames", "4",
                              "--screenshot", png, "--at-frame", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_TRUE(loaded);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    const Rgb ink{0x2B, 0x22, 0x33}, cream{0xFF, 0xF7, 0xE6};
    // "TAP TO RUN" is centred at (640, 520) of the 1280 x 720 window: the band it is written in.
    int off = 0;
    for (int y = 505; y <= 535; ++y)
        for (int x = 520; x <= 760; ++x)
            if (offLine(at(s, x, y), ink, cream) > 40) ++off;
    EXPECT_EQ(off, 0) << "pixels of the world in the band of TAP TO RUN";
    SDL_FreeSurface(s);
    SDL_FreeSurface(loaded);
}

}  // namespace
}  // namespace zb
