// Camera projection, visibility and screen rectangles: the queries headless runs depend on.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera.hpp"
#include "platform/screen.hpp"

namespace zb {
namespace {

constexpr Vec2 kScreen{1280, 720};

void expectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(RenderCamera, ProjectsWorldToViewportAndScreen) {
    struct Case {
        float zoom;
        Rect viewport;
        Vec3 world, viewportPoint, screenPoint;
    };
    // Camera at (100, 50, -10), half-height 360: at zoom 1 one unit is one pixel at 720p.
    const Case cases[] = {
        {1, {0, 0, 1, 1}, {100, 50, 0}, {0.5f, 0.5f, 10}, {640, 360, 10}},
        {1, {0, 0, 1, 1}, {740, 410, 5}, {1, 1, 15}, {1280, 720, 15}},
        {1, {0, 0, 1, 1}, {-540, -310, 0}, {0, 0, 10}, {0, 0, 10}},
        // Zoom 0.5 shows twice the world: the same point sits half as far from the centre.
        {0.5f, {0, 0, 1, 1}, {740, 50, 0}, {0.75f, 0.5f, 10}, {960, 360, 10}},
        // A camera drawing into the right half keeps its own aspect (640 x 720 pixels).
        {1, {0.5f, 0, 0.5f, 1}, {100 + 320, 50, 0}, {1, 0.5f, 10}, {1280, 360, 10}},
    };
    for (const Case& c : cases) {
        Camera2D cam;
        cam.position = {100, 50, -10};
        cam.zoomFactor = c.zoom;
        cam.viewport = c.viewport;
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " world x " << c.world.x);
        expectNear(cam.toViewport(c.world, kScreen), c.viewportPoint);
        expectNear(cam.toScreen(c.world, kScreen), c.screenPoint);
        expectNear(cam.fromViewport(c.viewportPoint, kScreen), c.world);
        expectNear(cam.fromScreen(c.screenPoint, kScreen), c.world);
    }
}

TEST(RenderCamera, TurnedAndZoomedRoundTripAndDegenerateZoom) {
    Camera2D cam;
    cam.position = {30, -220, -10};
    cam.rotation = 30;
    cam.zoomFactor = 0.7f;
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{500, 90, 40}, Vec3{-1000, -400, 2}}) {
        expectNear(cam.fromScreen(cam.toScreen(p, kScreen), kScreen), p, 0.05f);
    }
    // Turning the camera 90 degrees counter-clockwise turns the world the other way: a point
    // above the camera moves to the right of the picture.
    cam.rotation = 90;
    cam.zoomFactor = 1;
    Vec3 v = cam.toViewport({30, -220 + 360, 0}, kScreen);
    EXPECT_NEAR(v.x, 0.5f + 360.0f / 1280.0f, 1e-4f);
    EXPECT_NEAR(v.y, 0.5f, 1e-4f);

    cam.zoomFactor = 0;  // a scene typo must not poison every position with inf or NaN
    Vec3 w = cam.fromViewport({0.2f, 0.5f, 10}, kScreen);
    EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));
}

TEST(RenderCamera, HoldPointOfTheFollowingCamera) {
    // The follow step: the world point at viewport (0.2, 0.3) plus the offset to the hero puts
    // the hero at that viewport point after the camera moves by the offset.
    Camera2D cam;
    cam.position = {0, 0, -10};
    cam.zoomFactor = 0.9f;
    Vec3 hero{777, 120, 0};
    Vec3 w = cam.fromViewport({0.2f, 0.3f, hero.z - cam.position.z}, kScreen);
    cam.position += hero - w;
    expectNear(cam.toViewport(hero, kScreen), {0.2f, 0.3f, 10});
}

TEST(RenderCamera, Visibility) {
    Camera2D cam;  // at (0, 0, -10), sees x in [-640, 640], y in [-360, 360]
    struct Case {
        const char* what;
        Rect bounds;
        float z;
        int layer;
        bool visible;
    };
    const Case cases[] = {
        {"centre", {-10, -10, 20, 20}, 0, 0, true},
        {"touching the right edge", {640, 0, 10, 10}, 0, 0, true},
        {"just past the right edge", {640.5f, 0, 10, 10}, 0, 0, false},
        {"below the bottom", {0, -400, 10, 39}, 0, 0, false},
        {"overlapping the bottom", {0, -400, 10, 41}, 0, 0, true},
        {"behind the camera", {0, 0, 10, 10}, -20, 0, false},
        {"inside the near plane", {0, 0, 10, 10}, -9.9f, 0, false},
        {"past the far plane", {0, 0, 10, 10}, 1000, 0, false},
        {"layer not drawn", {0, 0, 10, 10}, 0, 5, false},
    };
    cam.cullingMask = ~(1u << 5);
    for (const Case& c : cases)
        EXPECT_EQ(cam.sees(c.bounds, c.z, c.layer, kScreen), c.visible) << c.what;

    // Zooming out brings a far rectangle into view; any of several cameras will do.
    Rect far{900, 0, 10, 10};
    EXPECT_FALSE(cam.sees(far, 0, 0, kScreen));
    Camera2D zoomed = cam;
    zoomed.zoomFactor = 0.7f;  // half-width 914
    EXPECT_TRUE(zoomed.sees(far, 0, 0, kScreen));
    const Camera2D* both[] = {&cam, &zoomed};
    EXPECT_TRUE(VisibleToAnyCamera(both, far, 0, 0, kScreen));
    EXPECT_FALSE(VisibleToAnyCamera(std::span<const Camera2D* const>(both, 1), far, 0, 0, kScreen));
}

TEST(RenderScreen, AnchoredRectanglesAndHitTests) {
    Screen::setSize(1280, 720);
    // A bottom button 500 pixels below its anchor is off screen; slid up to y = 10 it is hit.
    ScreenRect jump{{0.1f, 0}, {0, -500, 160, 160}};
    EXPECT_FALSE(jump.HitTest({180, 10}, Screen::size()));
    jump.pixelInset.y = 10;
    Rect r = jump.resolve(Screen::size());
    EXPECT_EQ(r, (Rect{128, 10, 160, 160}));
    EXPECT_TRUE(jump.HitTest({128, 10}, Screen::size()));   // corner counts
    EXPECT_TRUE(jump.HitTest({288, 170}, Screen::size()));  // opposite corner counts
    EXPECT_FALSE(jump.HitTest({288.5f, 100}, Screen::size()));
    // A pause button anchored at the top-right corner, inset left by 60 + its size.
    ScreenRect pause{{1, 1}, {-60 - 80, -80, 80, 80}};
    EXPECT_TRUE(pause.HitTest({1150, 700}, Screen::size()));
    EXPECT_FALSE(pause.HitTest({1100, 700}, Screen::size()));
    // Window pixels count from the top; screen points from the bottom.
    EXPECT_EQ(Screen::fromWindow({1100, 20}), (Vec2{1100, 700}));
    EXPECT_EQ(Screen::toWindow({5, 0}), (Vec2{5, 720}));
}

}  // namespace
}  // namespace zb
