// A paused level draws nothing new: once what was moving has come to rest, every frame of the
// pause keeps the picture on screen instead of drawing it again, wherever the level was paused
// (in the open, inside a cave under a camera left turned by a ground slam's shake, and while the
// camera zooms in, which it does by frames); and the route's keys pressed meanwhile (a punch in
// level 15) do not end the pause. Counted on the
// shipped levels, drawn by the software renderer onto a surface.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/game_session.hpp"
#include "platform/camera.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/gfx/renderer2d.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

struct Place {
    const char* what;
    int level;
    long frame;  // of the level's finishing route
    bool turnedCamera;
};

void PrintTo(const Place& p, std::ostream* os) { *os << p.what; }

class PausedLevel : public testing::TestWithParam<Place> {};

TEST_P(PausedLevel, DrawsNoNewFrameOnceAtRest) {
    const Place& p = GetParam();
    test::TempDir tmp;
    app::RunOptions o;
    o.prefsFile = tmp.file("p.sqlite");
    o.scene = std::to_string(p.level);
    o.headless = true;
    o.seed = 3;  // the story routes were found with it
    o.inputFile = std::string(ZOLBAR_SOURCE_DIR) + "/tests/replays/level" + std::to_string(p.level) + "-finish.jsonl";
    app::GameSession session(o);
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    std::vector<std::pair<std::string, bool>> keys;
    session.setLiveInput([&keys](InputState& in) {
        for (auto& [key, down] : keys) in.onKey(key, down);
        keys.clear();
    });
    for (long f = 0; f < p.frame; ++f) session.frame(app::kHeadlessStep);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(sdl) << SDL_GetError();
    Graphics& graphics = Graphics::of(session.engine());
    graphics.images().setRenderer(sdl);
    graphics.texts().setRenderer(sdl);
    {
        gfx::Renderer2D renderer(sdl, graphics.images(), graphics.texts());
        graphics.setRenderer(&renderer);
        Camera* camera = Camera::primary();
        ASSERT_TRUE(camera);
        const float turn = std::remainder(camera->view().rotation, 360.0f);
        EXPECT_EQ(turn != 0, p.turnedCamera) << "the route no longer passes here as it did: turn " << turn;

        keys = {{"p", true}};
        session.frame(app::kHeadlessStep);
        keys = {{"p", false}};
        EXPECT_EQ(session.engine().time.timeScale, 0) << "paused";
        int drawn = 0;
        for (int f = 0; f < 240; ++f) {
            renderer.keepFrame();
            session.frame(app::kHeadlessStep);
            if (f >= 120) drawn += renderer.frameDrawn();  // the pause menu and any flash settle first
        }
        EXPECT_EQ(drawn, 0) << p.what;
        EXPECT_EQ(session.engine().time.timeScale, 0) << "the route's keys pressed meanwhile leave the game paused";
        graphics.setRenderer(nullptr);
    }
    graphics.images().setRenderer(nullptr);
    graphics.texts().setRenderer(nullptr);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

INSTANTIATE_TEST_SUITE_P(Places, PausedLevel,
                         testing::Values(Place{"level 1, in the open", 1, 600, false},
                                         Place{"level 8, the camera zooming in", 8, 540, true},
                                         Place{"level 30, far along, the camera turned by many slams", 30, 6999, true},
                                         Place{"level 15, inside the cave", 15, 1455, true}),
                         [](const testing::TestParamInfo<Place>& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace zb
