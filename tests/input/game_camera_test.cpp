// The game camera: where it holds the hero, the pit floor, the shake's length, the zoom steps,
// and the zones that switch zooming and following.
#include <gtest/gtest.h>

#include <cmath>

#include "input/camera_zoom_in.hpp"
#include "input/camera_zoom_out.hpp"
#include "input/game_camera.hpp"
#include "input/time_machine_camera.hpp"
#include "level/player.hpp"
#include "level/player_controller.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/screen.hpp"

namespace zb {
namespace {

// Checks the follow camera by feeding it hero positions and reading back where the hero lands on
// screen, where the camera stands and how far it has zoomed. The fixture builds a tagged camera
// object at depth -500 and runs one engine frame before any hero exists, so the camera's
// first-frame work is done when a test starts. Most tests then bypass the engine and call Step
// directly through steps(), which lets them choose the cave and alive flags;
// LateStepFollowsTheHero goes through real frames instead. The cam and view pointers refer to
// components attached to that one object, and the smoothing velocity and zoom flags in cam carry
// over from step to step, so tests reset them where cases must not affect each other.
class GameCameraTest : public ::testing::Test {
  protected:
    Engine engine;
    GameCamera* cam = nullptr;
    Camera* view = nullptr;

    void SetUp() override {
        Screen::setSize(960, 640);
        Object& o = engine.CreateObject("Main Camera");
        o.tag = "MainCamera";
        o.transform.localPosition = {0, 0, -500};
        view = &o.attach<Camera>();
        cam = &o.attach<GameCamera>();
        engine.frame(1.0f / 60);  // onFirstFrame; no hero, so the camera stands still
    }
    void TearDown() override { Screen::setSize(1280, 720); }

    Vec3 camPos() const { return cam->transform().position(); }
    // Steps with a frame time of 1/60 s, as the engine's late step would.
    void steps(Vec3 hero, int n, bool inCave = false, bool alive = true) {
        // Step is called without engine.frame here, so the frame time has to be set by hand.
        engine.time.delta = 1.0f / 60;
        for (int i = 0; i < n; ++i) cam->Step(hero, inCave, alive);
    }
    // Gives the hero's place as fractions of the view, the same unit as the camera's hold points,
    // so the two can be compared directly.
    Vec3 heroOnScreen(Vec3 hero) const { return view->toViewport(hero); }
};

TEST_F(GameCameraTest, HoldPointByHeroHeight) {
    const struct {
        float heroY;
        float holdX, holdY;
    } cases[] = {
        {0, 0.2f, 0.3f},
        {150, 0.2f, 0.3f},  // exactly 150 still counts as low
        {150.5f, 0.2f, 0.5f},
        {-1, 0.3f, 0.5f},  // below 0: the horizontal point takes the start's vertical value
    };
    for (const auto& c : cases) {
        // Step rewrites both hold points, so each row starts again from 0.2 and 0.5. Without this
        // the row at -1, which copies 0.5 - 0.2 or any other leftover, could not be told apart
        // from the one before it.
        SCOPED_TRACE(c.heroY);
        cam->cameraPositionX = 0.2f;
        cam->cameraPositionYJump = 0.5f;
        cam->velocity = {};
        const Vec3 hero{1000, c.heroY, 0};
        // 400 steps are about 6.7 seconds, long enough for the damped follow to settle within the
        // tolerance.
        steps(hero, 400);
        EXPECT_FLOAT_EQ(cam->cameraPositionX, c.holdX);
        EXPECT_FLOAT_EQ(cam->cameraPositionYJump, c.holdY);
        EXPECT_FLOAT_EQ(cam->playerPositionY, c.heroY);
        const Vec3 seen = heroOnScreen(hero);
        EXPECT_NEAR(seen.x, c.holdX, 1e-3);
        EXPECT_NEAR(seen.y, c.holdY, 1e-3);
        EXPECT_FLOAT_EQ(camPos().z, -500);  // depth is kept
    }
}

// The floor applies strictly below -25 and only outside a cave: -25.5 leaves the camera resting at
// -220, while -25 still gets the normal hold point. Hold points are not reset between rows, so the
// expectations read the current values from cam.
TEST_F(GameCameraTest, FallingHeroStopsTheCameraAtThePitFloor) {
    const struct {
        const char* what;
        float heroY;
        bool inCave;
        bool floor;
    } cases[] = {
        {"in a pit", -300, false, true},
        {"just below the line", -25.5f, false, true},
        {"on the line", -25, false, false},
        {"in a cave", -300, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cam->velocity = {};
        const Vec3 hero{2000, c.heroY, 0};
        steps(hero, 400, c.inCave);
        if (c.floor)
            EXPECT_NEAR(camPos().y, -220, 1e-2);
        else
            EXPECT_NEAR(heroOnScreen(hero).y, cam->cameraPositionYJump, 1e-3);
        EXPECT_NEAR(heroOnScreen(hero).x, cam->cameraPositionX, 1e-3);  // still follows in x
    }
}

TEST_F(GameCameraTest, FollowIsDampedBySmoothingTime) {
    const Vec3 hero{1000, 100, 0};
    steps(hero, 1);
    const float firstStep = camPos().x;
    EXPECT_GT(firstStep, 0);
    EXPECT_LT(firstStep, 100);  // well short of the ~1220 units to go
    cam->cameraSpeed = 0.1f;    // the ground slam's faster follow
    // Velocity and position both go back to the start, so the smoothing time is the only
    // difference between the two single steps compared.
    cam->velocity = {};
    cam->transform().setPosition({0, 0, -500});
    steps(hero, 1);
    EXPECT_GT(camPos().x, firstStep);
}

// The length follows from the two numbers: 0.02 falling by 0.002 a step reaches zero after 10
// steps. The limit of 100 only keeps a shake that never ends from hanging the test.
TEST_F(GameCameraTest, ShakeLastsTenFramesThenFollowResumes) {
    const Vec3 hero{0, 100, 0};
    steps(hero, 400);
    const Vec3 rest = camPos();
    cam->Shake();
    EXPECT_FLOAT_EQ(cam->shake_intensity, 0.02f);
    EXPECT_FLOAT_EQ(cam->shake_decay, 0.002f);
    int shaken = 0;
    while (cam->shake_intensity > 0 && shaken < 100) {
        steps(hero, 1);
        ++shaken;
        EXPECT_LE(Vec3::distance(camPos(), rest), 0.02f + 1e-4f);
    }
    EXPECT_EQ(shaken, 10);
    // The shake turns the camera as well as moving it, and the rotation is still off its default
    // once the intensity has run out.
    EXPECT_NE(cam->transform().rotation(), Quat{});
    // A stopped camera still shakes.
    cam->StopFollow();
    cam->Shake();
    steps(hero, 10);
    EXPECT_LE(cam->shake_intensity, 0);
}

TEST_F(GameCameraTest, StoppedCameraNeitherMovesNorZooms) {
    cam->StopFollow();
    cam->zoomOut = true;
    cam->zoomOutFromZone = true;
    const Vec3 before = camPos();
    // The hero is far away and both zoom requests are set, so a step that ignored the stop would
    // show. Exact comparison works because nothing may write the position or the zoom.
    steps({3000, -400, 0}, 50);
    EXPECT_EQ(camPos(), before);
    EXPECT_EQ(view->zoomFactor, 1);
}

// Frames until a zoom settles, with the step counts the levels are tuned for.
TEST_F(GameCameraTest, ZoomStepsPerFrame) {
    const Vec3 hero{0, 50, 0};

    cam->zoomOut = true;  // a double jump
    // Eleven steps of 0.01 take the zoom from 1 to 0.89 with the request still set; the twelfth
    // only clears the request and leaves the zoom alone.
    steps(hero, 11);
    EXPECT_NEAR(view->zoomFactor, 0.89f, 1e-5);
    EXPECT_TRUE(cam->zoomOut);
    EXPECT_FLOAT_EQ(cam->cameraPositionX, 0.2f);
    EXPECT_FLOAT_EQ(cam->cameraPositionY, 0.6f);
    steps(hero, 1);
    EXPECT_FALSE(cam->zoomOut);
    EXPECT_NEAR(view->zoomFactor, 0.89f, 1e-5);

    cam->zoomIn = true;  // landing: one 0.01 step to 0.9, then 0.0001 a frame
    int frames = 0;
    // The remaining 0.1 at 0.0001 a step takes about 1000 steps, and the bounds of 900 and 1100
    // leave room for float rounding.
    while (cam->zoomIn && frames < 5000) {
        steps(hero, 1);
        ++frames;
    }
    EXPECT_EQ(view->zoomFactor, 1.0f);  // snapped to exactly 1
    EXPECT_GT(frames, 900);
    EXPECT_LT(frames, 1100);

    cam->zoomOutFromZone = true;
    // The zone zooms by 0.001 a step, so 300 steps end a rounding error above 0.7 and one more
    // passes it, coming to rest near 0.699.
    steps(hero, 300);
    EXPECT_GT(view->zoomFactor, 0.7f);
    steps(hero, 1);
    EXPECT_LE(view->zoomFactor, 0.7f);
    steps(hero, 50);  // the zone's request holds the camera there
    EXPECT_TRUE(cam->zoomOutFromZone);
    EXPECT_NEAR(view->zoomFactor, 0.699f, 1e-3);
    EXPECT_FLOAT_EQ(cam->cameraPositionY, 0.4f);
}

TEST_F(GameCameraTest, ZoneZoomWaitsWhileTheHeroIsDead) {
    cam->zoomOutFromZone = true;
    steps({0, 50, 0}, 20, false, /*alive=*/false);
    EXPECT_EQ(view->zoomFactor, 1);
    // Swaps the requests by hand and starts zoomed out, so that the way back in is shown to wait
    // for a living hero too.
    cam->zoomOutFromZone = false;
    view->zoomFactor = 0.7f;
    cam->zoomInFromZone = true;
    steps({0, 50, 0}, 20, false, false);
    EXPECT_EQ(view->zoomFactor, 0.7f);
}

TEST_F(GameCameraTest, ZonesAndTheTimeMachineReactOnlyToThePlayer) {
    Object& zones = engine.CreateObject("Zones");
    auto& out = zones.attach<CameraZoomOut>();
    auto& in = zones.attach<CameraZoomIn>();
    auto& machine = zones.attach<TimeMachineCamera>();
    Object& player = engine.CreateObject("Player");
    // Differs from the hero only by the suffix, so a match on part of the name would fail here.
    Object& other = engine.CreateObject("Player(Clone)");

    // Both flags are raised first so that it shows when the zone drops them; zoomOut is raised
    // again before the second zone for the same reason.
    cam->zoomIn = cam->zoomOut = true;
    out.Enter(other);
    EXPECT_TRUE(cam->enableZoom);
    out.Enter(player);
    EXPECT_FALSE(cam->enableZoom);
    EXPECT_TRUE(cam->zoomOutFromZone);
    EXPECT_FALSE(cam->zoomInFromZone);
    EXPECT_FALSE(cam->zoomIn || cam->zoomOut);

    cam->zoomOut = true;
    in.Enter(player);
    EXPECT_TRUE(cam->enableZoom);
    EXPECT_TRUE(cam->zoomInFromZone);
    EXPECT_FALSE(cam->zoomOutFromZone);
    EXPECT_FALSE(cam->zoomIn || cam->zoomOut);

    machine.Enter(other);
    EXPECT_TRUE(cam->CameraFollow);
    machine.Enter(player);
    EXPECT_FALSE(cam->CameraFollow);

    // zoomInFromZone is still set from the zoom-in zone, so this call has a request to clear.
    cam->StopCameraZoom();
    EXPECT_FALSE(cam->zoomIn || cam->zoomOut || cam->zoomInFromZone || cam->zoomOutFromZone);
}

// In a level the late step follows the hero's body and reads his controller's flags.
TEST_F(GameCameraTest, LateStepFollowsTheHero) {
    // The hero appears after the camera's first frame, so the camera has to find him later. His
    // components are disabled and he stays where he is put.
    Object& hero = engine.CreateObject("Player");
    hero.transform.localPosition = {800, -300, 0};
    auto& pc = hero.attach<PlayerController>();
    pc.enabled = false;
    hero.attach<Player>().enabled = false;
    for (int i = 0; i < 400; ++i) engine.frame(1.0f / 60);
    EXPECT_NEAR(camPos().y, -220, 1e-2);
    EXPECT_NEAR(heroOnScreen(hero.transform.position()).x, 0.3f, 1e-3);
    // Only the flag changes; the camera leaves the -220 floor and holds the hero at the normal
    // height, so the flag is read while following.
    pc.playerInCave = true;
    for (int i = 0; i < 400; ++i) engine.frame(1.0f / 60);
    EXPECT_NEAR(heroOnScreen(hero.transform.position()).y, cam->cameraPositionYJump, 1e-3);
}

// Zero means "leave this one as it is", so either value can be set alone, but a hold point of 0
// cannot be set through this call.
TEST_F(GameCameraTest, SetCameraPositionIgnoresZeros) {
    cam->setCameraPosition(0, 0.7f);
    EXPECT_FLOAT_EQ(cam->cameraPositionX, 0.2f);
    EXPECT_FLOAT_EQ(cam->cameraPositionY, 0.7f);
    cam->setCameraPosition(0.4f, 0);
    EXPECT_FLOAT_EQ(cam->cameraPositionX, 0.4f);
    EXPECT_FLOAT_EQ(cam->cameraPositionY, 0.7f);
}

}  // namespace
}  // namespace zb
