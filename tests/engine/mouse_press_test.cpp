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
    int presses = 0, releases = 0, clicks = 0;
    void onPressed() override { ++presses; }
    void onPressEnded() override { ++releases; }
    void onClicked() override { ++clicks; }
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
    cam.attach<Camera>();
    auto box = [&](const char* name, float z) -> Clickable& {
        auto& o = engine.CreateObject(name);
        o.transform.localPosition = {0, 0, z};
        o.attach<BoxCollider>().size = {100, 100, 40};
        return o.attach<Clickable>();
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


// Where the touch that pressed the box (100 x 100 at the centre of a 1280 x 720 screen) travels
// before it ends: a release is a click only over the same box and within the slop (3 % of the
// screen height, about 22 pixels), so a drag across a scroll area never presses what it began on.
struct Release {
    float dx;        // window pixels moved, then ended there
    bool canceled;   // the system took the touch away
    int clicks;
};

class MouseRelease : public ::testing::TestWithParam<Release> {};

TEST_P(MouseRelease, AReleaseIsAClickOnlyWhenItStayedOnTheButton) {
    Engine engine;
    Screen::setSize(1280, 720);
    auto& cam = engine.CreateObject("Camera");
    cam.transform.localPosition = {0, 0, -10};
    cam.attach<Camera>();
    auto& o = engine.CreateObject("Button");
    o.attach<BoxCollider>().size = {100, 100, 40};
    Clickable& button = o.attach<Clickable>();
    InputState in;
    in.setScreenHeight(720);
    in.beginFrame();
    in.onTouch(0, TouchPhase::Began, 640, 360);
    deliverMousePresses(engine, in);
    in.beginFrame();
    in.onTouch(0, TouchPhase::Moved, 640 + GetParam().dx, 360);
    deliverMousePresses(engine, in);
    in.beginFrame();
    in.onTouch(0, GetParam().canceled ? TouchPhase::Canceled : TouchPhase::Ended,
               640 + GetParam().dx, 360);
    deliverMousePresses(engine, in);
    EXPECT_EQ(button.presses, 1);
    EXPECT_EQ(button.releases, 1);
    EXPECT_EQ(button.clicks, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(Cases, MouseRelease,
                         ::testing::Values(Release{0, false, 1},    // a tap
                                           Release{15, false, 1},   // a shaky tap
                                           Release{30, false, 0},   // a drag, still on it
                                           Release{120, false, 0},  // ended off the button
                                           Release{0, true, 0}),    // canceled
                         [](const auto& info) {
                             const char* how = info.param.canceled ? "canceled after " : "ended after ";
                             return test::caseName(how + test::number(info.param.dx) + " px");
                         });

}  // namespace
}  // namespace zb
