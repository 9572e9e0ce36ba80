#include <gtest/gtest.h>

#include <ostream>

#include "case_name.hpp"
#include "engine/engine_fixture.hpp"
#include "platform/camera.hpp"
#include "platform/colliders.hpp"
#include "platform/input.hpp"
#include "platform/mouse_press.hpp"
#include "platform/screen.hpp"

namespace zb {
namespace {

struct Clickable : Component {
    int presses = 0;
    void OnMouseDown() override { ++presses; }
};

struct Press {
    Vec2 window;   // top-left origin
    float frontZ;  // z of the front box
    int frontPresses, backPresses;
    const char* name;

    friend void PrintTo(const Press& p, std::ostream* os) {
        *os << p.name << ": touch at (" << p.window.x << ", " << p.window.y << "), front z "
            << p.frontZ;
    }
};

class MousePress : public ::testing::TestWithParam<Press> {};

TEST_P(MousePress, ATouchThatBeginsOverAColliderPressesTheFrontOne) {
    Engine engine;
    Screen::setSize(1280, 720);
    auto& cam = engine.CreateObject("Camera");
    cam.transform.localPosition = {0, 0, -10};
    cam.AddComponent<Camera>();
    auto box = [&](const char* name, float z) -> Clickable& {
        auto& o = engine.CreateObject(name);
        o.transform.localPosition = {0, 0, z};
        o.AddComponent<BoxCollider>().size = {100, 100, 40};
        return o.AddComponent<Clickable>();
    };
    Clickable& front = box("Front", GetParam().frontZ);
    Clickable& back = box("Back", 50);
    InputState in;
    in.setScreenHeight(720);
    in.beginFrame();
    in.onTouch(0, TouchPhase::Began, GetParam().window.x, GetParam().window.y);
    deliverMousePresses(engine, in);
    in.beginFrame();  // the same touch held: no second press
    deliverMousePresses(engine, in);
    EXPECT_EQ(front.presses, GetParam().frontPresses);
    EXPECT_EQ(back.presses, GetParam().backPresses);
}

INSTANTIATE_TEST_SUITE_P(Cases, MousePress,
                         ::testing::Values(Press{{640, 360}, 0, 1, 0, "CentreHitsTheNearBox"},
                                           Press{{689, 360}, 0, 1, 0, "InsideTheEdge"},
                                           Press{{700, 360}, 0, 0, 0, "BesideBoth"},
                                           Press{{640, 360}, 100, 0, 1, "FrontMovedBehind"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zb
