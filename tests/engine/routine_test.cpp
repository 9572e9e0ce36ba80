/*
 * Checks when a component's routines resume and when they are dropped. Each test builds its own
 * Engine, attaches a Waiter, starts its routines and runs whole frames; a routine adds the frame
 * number to doneAt once its wait is over, and the test compares that list. Game time moves by 1/60
 * s times the time scale per frame and frames count from 0, so a wait of n frames (n at least 1)
 * begun before the first frame ends on frame n - 1.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "case_name.hpp"
#include "engine/engine_fixture.hpp"

namespace zb {
namespace {

struct Waiter : Component {
    std::vector<long> doneAt;  // frame numbers at which each routine ended
    Routine WaitThenMark(float seconds) {
        co_await wait(seconds);
        doneAt.push_back(engine().time.frameNumber);
    }
    Routine Outer() {
        co_await WaitThenMark(0.1f);
        // The minus sign marks the entry as the outer routine's, so one list shows both order and
        // frame.
        doneAt.push_back(-engine().time.frameNumber);
    }
};

struct RoutineCase {
    float timeScale;
    float seconds;
    long expectedFrame;  // -1: never

    friend void PrintTo(const RoutineCase& c, std::ostream* os) {
        *os << "time scale " << c.timeScale << ", wait " << c.seconds << " s";
    }
};

class Routines : public ::testing::TestWithParam<RoutineCase> {};

TEST_P(Routines, WaitCountsGameTime) {
    Engine engine;
    auto& w = engine.CreateObject("w").attach<Waiter>();
    engine.time.timeScale = GetParam().timeScale;
    w.startRoutine(w.WaitThenMark(GetParam().seconds));
    test::runFrames(engine, 120);
    if (GetParam().expectedFrame < 0) {
        EXPECT_TRUE(w.doneAt.empty());
        // With time stopped the routine must still be counted: it is held, not dropped.
        EXPECT_EQ(engine.routineCount(), 1u);
    } else {
        ASSERT_EQ(w.doneAt.size(), 1u);
        EXPECT_EQ(w.doneAt[0], GetParam().expectedFrame);
    }
}

// At 60 frames per second, 1 s of game time is frame 59 (the 60th frame, counted from 0).
INSTANTIATE_TEST_SUITE_P(TimeScales, Routines,
                         ::testing::Values(RoutineCase{1.0f, 1.0f, 59}, RoutineCase{1.5f, 1.0f, 39},
                                           RoutineCase{0.0f, 1.0f, -1}, RoutineCase{1.0f, 0.0f, 0}),
                         [](const auto& info) {
                             return test::caseName("scale " + test::number(info.param.timeScale) +
                                                   " wait " + test::number(info.param.seconds));
                         });

TEST(Routine, OverlappingStartsEachRunOut) {
    Engine engine;
    auto& w = engine.CreateObject("w").attach<Waiter>();
    w.startRoutine(w.WaitThenMark(0.5f));
    test::runFrames(engine, 10);
    // Started after ten frames, so its 30 frames end on frame 39, ten after the first one's 29;
    // neither start replaces the other.
    w.startRoutine(w.WaitThenMark(0.5f));
    test::runFrames(engine, 60);
    EXPECT_EQ(w.doneAt, (std::vector<long>{29, 39}));
}

TEST(Routine, EndsWithItsObjectDestroyedOrDeactivated) {
    Engine engine;
    auto& a = engine.CreateObject("a").attach<Waiter>();
    auto& b = engine.CreateObject("b").attach<Waiter>();
    a.startRoutine(a.WaitThenMark(0.2f));
    b.startRoutine(b.WaitThenMark(0.2f));
    engine.destroy(&a.object());
    b.object().setLive(false);
    // 0.2 s is 12 frames, so a routine still running would have marked its end well within 30.
    test::runFrames(engine, 30);
    EXPECT_EQ(engine.routineCount(), 0u);
    EXPECT_TRUE(b.doneAt.empty());
    b.object().setLive(true);  // reactivation does not revive the old routine
    test::runFrames(engine, 30);
    EXPECT_TRUE(b.doneAt.empty());
}

TEST(Routine, NestedRoutineFinishesFirst) {
    Engine engine;
    auto& w = engine.CreateObject("w").attach<Waiter>();
    w.startRoutine(w.Outer());
    test::runFrames(engine, 20);
    ASSERT_EQ(w.doneAt.size(), 2u);
    // 0.1 s is six frames, counted from 0. The outer routine may go on in that same frame or a
    // later one.
    EXPECT_EQ(w.doneAt[0], 5);
    EXPECT_LT(w.doneAt[1], 0);
    EXPECT_GE(-w.doneAt[1], 5);
}

}  // namespace
}  // namespace zb
