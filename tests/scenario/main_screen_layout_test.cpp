// The shipped main screen on the narrowest supported screen (800x480, narrower than 16:9): the
// "Esc: quit" hint stays in view, and the locked ENDLESS button's padlock leaves its label free.
#include <gtest/gtest.h>

#include "app/game_session.hpp"
#include "platform/camera.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text_mesh.hpp"
#include "scenario/run_zolbar.hpp"
#include "scenario/text_bounds.hpp"

namespace zb {
namespace {

using test::textBounds;

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(MainScreenLayout, TheHintIsInViewAndThePadlockOffTheLabelAt800x480) {
    test::TempDir tmp;
    app::RunOptions o;
    o.prefsFile = tmp.file("p.sqlite");
    o.scene = "MainScreen";
    o.headless = true;
    o.width = 800;
    o.height = 480;
    app::GameSession session(o);
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    session.frame(app::kHeadlessStep);
    Engine& e = session.engine();
    const Rect hint = textBounds(*e.find("Hint")->component<TextMesh>());
    const Camera* camera = Camera::primary();
    const Vec3 left = camera->toScreen({hint.x, hint.y, 0});
    const Vec3 right = camera->toScreen({hint.x + hint.width, hint.y, 0});
    EXPECT_GE(left.x, 0);
    EXPECT_LE(right.x, 800);

    const Rect lock = e.find("EndlessLockedButton/Lock")->component<SpriteRenderer>()->bounds();
    const Rect label = textBounds(*e.find("EndlessLockedButton/Label")->component<TextMesh>());
    EXPECT_FALSE(overlap(lock, label));
}

}  // namespace
}  // namespace zb
