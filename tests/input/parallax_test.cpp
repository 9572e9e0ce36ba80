// Parallax layers under the camera fall back by their fraction of its horizontal movement.
#include <gtest/gtest.h>

#include <cmath>

#include "input/parallax.hpp"
#include "platform/engine.hpp"

namespace zb {
namespace {

TEST(Parallax, FallsBackByItsFractionAndKeepsHeightAndDepth) {
    Engine engine;
    Object& camera = engine.CreateObject("Main Camera");
    Object& layer = engine.CreateObject("Far", &camera);
    layer.transform.localPosition = {10, 55, 7};
    auto& p = layer.attach<Parallax>();
    p.speed = 0.25f;
    p.parallaxYPosition = 40;
    p.parallaxZPosition = 300;
    engine.frame(1.0f / 60);  // onFirstFrame takes the camera's position
    EXPECT_EQ(layer.transform.position(), (Vec3{10, 40, 300}));

    camera.transform.setPosition({100, 0, 0});
    engine.frame(1.0f / 60);
    EXPECT_NEAR(layer.transform.position().x, 10 + 100 - 25, 1e-3);  // fell back a quarter
    EXPECT_NEAR(p.objectSpeed, 6000, 1e-1);                          // 100 units in 1/60 s

    // A paused frame: the layer rides along with the camera and falls back nothing, not even
    // later for the movement made while paused.
    engine.time.timeScale = 0;
    camera.transform.setPosition({200, 0, 0});
    engine.frame(1.0f / 60);
    EXPECT_NEAR(layer.transform.position().x, 185, 1e-3);
    engine.time.timeScale = 1;
    engine.frame(1.0f / 60);
    EXPECT_NEAR(layer.transform.position().x, 185, 1e-3);
    EXPECT_EQ(layer.transform.position().y, 40);
    EXPECT_EQ(layer.transform.position().z, 300);
}

// A long level: the camera runs far past the layer's few tiles, and the view stays covered.
TEST(Parallax, EvenlySpacedTilesTakeTurnsSoTheViewIsAlwaysCovered) {
    for (const bool even : {true, false}) {
        SCOPED_TRACE(even ? "evenly spaced: they wrap" : "unevenly spaced: they stay");
        Engine engine;
        Object& camera = engine.CreateObject("Main Camera");
        Object& layer = engine.CreateObject("Near", &camera);
        layer.attach<Parallax>().speed = 0.45f;
        for (int i = 0; i < 4; ++i)
            engine.CreateObject("Tile", &layer).transform.localPosition = {-1500.0f + 1000 * i + (even || i < 3 ? 0 : 70), 0, 0};
        engine.frame(1.0f / 60);
        bool covered = true;
        for (int step = 1; step <= 3000; ++step) {
            camera.transform.setPosition({step * 20.0f, 0, 0});
            engine.frame(1.0f / 60);
            const float cam = camera.transform.position().x;
            for (float x = cam - 900; x <= cam + 900; x += 50) {
                bool any = false;
                for (size_t i = 0; i < layer.transform.childCount(); ++i)
                    any |= std::abs(layer.transform.child(i)->position().x - x) <= 500;
                covered &= any;
            }
        }
        EXPECT_EQ(covered, even);
    }
}

}  // namespace
}  // namespace zb
