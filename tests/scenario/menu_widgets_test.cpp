// The sign-in and leaderboard screens as shipped, on small, middle and large screens: their
// widgets scale with the screen's height as the menus' panels do, so every field, label and
// button of the form stays on the panel, in the same place relative to it.
#include <gtest/gtest.h>

#include "app/game_session.hpp"
#include "platform/camera.hpp"
#include "platform/screen.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/widgets.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

// The panel's picture in screen pixels (y up), as the main camera shows it.
Rect onScreen(const SpriteRenderer& panel) {
    const Rect w = panel.bounds();
    const Camera* camera = Camera::primary();
    const Vec3 a = camera->toScreen({w.x, w.y, 0});
    const Vec3 b = camera->toScreen({w.x + w.width, w.y + w.height, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

TEST(MenuWidgets, TheFormsStayOnTheirPanelsAtEverySize) {
    struct Size {
        int width, height;
    };
    for (const char* scene : {"DemoScene2", "LeaderBoard"})
        for (Size size : {Size{800, 480}, Size{1280, 720}, Size{2400, 1080}}) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(size.width) + "x" +
                         std::to_string(size.height));
            test::TempDir tmp;
            app::RunOptions o;
            o.prefsFile = tmp.file("p.sqlite");
            o.scene = scene;
            o.headless = true;
            o.width = size.width;
            o.height = size.height;
            app::GameSession session(o);
            std::string error;
            ASSERT_TRUE(session.start(error)) << error;
            for (int i = 0; i < 3; ++i) session.frame(app::kHeadlessStep);
            const Rect panel = onScreen(*session.engine().find("Panel")->component<SpriteRenderer>());
            const float scale = float(size.height) / Widget::kLayoutHeight;
            int checked = 0;
            for (const char* form : {"Choice", "Board", "Menu", "Notice"}) {
                Object* root = session.engine().find(form);
                if (!root || !root->isLive()) continue;
                for (const Widget* w : root->componentsBelow<Widget>()) {
                    if (!w->isRunning()) continue;
                    ++checked;
                    EXPECT_TRUE(inside(w->screenRect(), panel)) << w->object().name;
                    EXPECT_EQ(w->screenFontSize(), int(float(w->fontSize) * scale + 0.5f));
                }
            }
            EXPECT_GT(checked, 5);
        }
}

}  // namespace
}  // namespace zb
