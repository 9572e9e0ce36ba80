// What a player sees of level 1's first pit, from the real program's screenshot: the gap is a
// dark drop (not the landscape behind it), and after the fall, with the camera stopped above it,
// the view under the track is the same darkness rather than more soil.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string>

#include "own_display.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

// The brightest channel of each pixel in a column of the picture, from y0 to y1 (window pixels).
std::vector<int> column(const std::string& png, int x, int y0, int y1) {
    std::vector<int> out;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return out;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    for (int y = y0; y <= y1; ++y) {
        Uint32 p = static_cast<Uint32*>(rgb->pixels)[y * rgb->pitch / 4 + x];
        out.push_back(std::max({int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)}));
    }
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(loaded);
    return out;
}

// Darker than the soil (clay, bark) and the landscape: no channel above this.
constexpr int kDark = 0x60;

TEST(PitLook, TheGapIsADarkDropAndTheViewUnderTheTrackAfterTheFallToo) {
    test::OwnDisplay display;
    struct Shot {
        const char* what;
        int x, y0, y1;  // a column that must be dark
    } shots[] = {
        // At the left edge, the gap the hero fell down, below its rim.
        {"the gap", 10, 205, 265},
        // Right of the death menu's place, the view under the ground.
        {"under the track", 1100, 300, 700},
    };
    // One run, after the fall, once the camera has stopped above it.
    constexpr int kFrame = 700;
    test::TempDir tmp;
    const std::string png = tmp.file("shot.png");
    auto r =
        test::runZolbar({"--prefs", tmp.file("p.sqlite"), "--scene", "1", "--input",
                         "tests/replays/level1-pit.jsonl", "--frames", std::to_string(kFrame + 1),
                         "--screenshot", png, "--at-frame", std::to_string(kFrame)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.what);
        const std::vector<int> c = column(png, s.x, s.y0, s.y1);
        ASSERT_EQ(c.size(), size_t(s.y1 - s.y0 + 1));
        for (size_t i = 0; i < c.size(); ++i) ASSERT_LE(c[i], kDark) << "at y = " << s.y0 + int(i);
    }
}

}  // namespace
}  // namespace zb
