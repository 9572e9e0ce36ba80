/*
 * Steps a TweenRunner by hand in frames of 1/60 s, so that a number of frames stands for a known
 * time and the values in between can be worked out. The first tests check the easing functions
 * alone. The next ones start tweens on a plain float and watch its value, the count of writes and
 * the callbacks. The last test goes through a whole Engine, where the tweens move objects and the
 * engine's own frame drives the runner.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/tween.hpp"

namespace zb {

namespace {

constexpr float kFrame = 1 / 60.f;

// A property the tweens drive, with a count of the writes.
struct Prop {
    float value = 0;
    int writes = 0;
    // The callbacks capture this, so the Prop must stay where it is for as long as a runner may
    // still update the tween.
    TweenParams spec(float to, float time) {
        TweenParams s;
        s.get = [this] { return value; };
        s.set = [this](float v) {
            value = v;
            ++writes;
        };
        s.to = to;
        s.time = time;
        return s;
    }
};

// Only the first argument, game time, is scaled; the second stays real time. A scale of 0 is
// therefore a pause in which real time runs on.
void run(TweenRunner& r, int frames, float scale = 1) {
    for (int i = 0; i < frames; ++i) r.update(kFrame * scale, kFrame);
}

}  // namespace

TEST(Tween, EveryEasingHasANameAndExactEnds) {
    // The bound takes EaseInOutElastic as the last enumerator; an easing added after it would go
    // untested.
    for (int i = 0; i <= static_cast<int>(Easing::EaseInOutElastic); ++i) {
        auto e = static_cast<Easing>(i);
        SCOPED_TRACE(EasingName(e));
        ASSERT_FALSE(EasingName(e).empty());
        EXPECT_EQ(EasingFromName(EasingName(e)), e);
        EXPECT_EQ(Ease(e, 0), 0.f);
        EXPECT_EQ(Ease(e, 1), 1.f);
    }
    EXPECT_FALSE(EasingFromName("EaseOutBounce").has_value());  // names are case-sensitive
    EXPECT_FALSE(EasingFromName("").has_value());
}

TEST(Tween, CurveShapes) {
    // Worked from the curves: easeInOutQuad at 0.25 is 2 * 0.0625 = 0.125, and easeOutBounce at
    // 0.2 is 7.5625 * 0.04 = 0.3025. At 1 / 2.75 the first bounce touches the target, hence 1.
    struct Case {
        const char* name;
        float t, expected;
    } cases[] = {
        {"linear", 0.5f, 0.5f},           {"easeInQuad", 0.5f, 0.25f},
        {"easeOutQuad", 0.5f, 0.75f},     {"easeInOutQuad", 0.25f, 0.125f},
        {"easeInOutQuad", 0.75f, 0.875f}, {"easeOutBounce", 1 / 2.75f, 1.f},
        {"easeOutBounce", 0.2f, 0.3025f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " at " << c.t);
        EXPECT_NEAR(Ease(*EasingFromName(c.name), c.t), c.expected, 1e-4f);
    }
    // easeOutBack overshoots its target before settling on it.
    EXPECT_GT(Ease(Easing::EaseOutBack, 0.7f), 1.f);
}

TEST(Tween, BounceCurvesStayBetweenStartAndTargetAwayFromZero) {
    // A window dropping from 930 to 300: the bounce curves must work from a non-zero start.
    for (Easing e : {Easing::EaseInBounce, Easing::EaseOutBounce, Easing::EaseInOutBounce}) {
        SCOPED_TRACE(EasingName(e));
        TweenRunner r;
        Prop p{930};
        TweenParams s = p.spec(300, 1);
        s.easing = e;
        r.start(std::move(s));
        // One frame more than the 60 in a second, since the summed float steps may fall just short
        // of 1.
        for (int i = 0; i < 61; ++i) {
            r.update(kFrame, kFrame);
            EXPECT_GE(p.value, 300 - 1e-3f);
            EXPECT_LE(p.value, 930 + 1e-3f);
        }
        EXPECT_EQ(p.value, 300);
    }
}

TEST(Tween, ReachesTargetExactlyThenCompletesOnce) {
    TweenRunner r;
    Prop p{10};
    int completed = 0;
    TweenParams s = p.spec(20, 0.5f);
    s.easing = Easing::Linear;
    s.onComplete = [&] { ++completed; };
    auto id = r.start(std::move(s));
    // 15 frames are 0.25 s, half of the tween, so the value is halfway from 10 to 20.
    run(r, 15);
    EXPECT_NEAR(p.value, 15, 1e-3f);
    EXPECT_TRUE(r.running(id));
    r.update(1.0f, 1.0f);  // a long frame overshoots the end
    EXPECT_EQ(p.value, 20);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(r.running(id));
    run(r, 5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(r.size(), 0u);
}

TEST(Tween, DelayThenStartFromTheValueAtThatTime) {
    TweenRunner r;
    Prop p{0};
    TweenParams s = p.spec(100, 1);
    s.easing = Easing::Linear;
    s.delay = 0.8f;
    r.start(std::move(s));
    run(r, 24);  // 0.4 s: still waiting, the property is untouched
    EXPECT_EQ(p.writes, 0);
    p.value = 50;  // something else moved it meanwhile
    // A tenth of the way from 50 to 100 is 55; a start value read before the delay would give
    // about 10. One frame is worth 0.83 here, so the tolerance also catches a delay that is a
    // frame off.
    run(r, 30);    // 0.9 s: 0.1 s into the tween
    EXPECT_NEAR(p.value, 55, 0.2f);
    run(r, 60);
    EXPECT_EQ(p.value, 100);
}

TEST(Tween, GameTimeScaleStopsTweensUnlessTheyIgnoreIt) {
    TweenRunner r;
    Prop scaled{0}, unscaled{0};
    r.start(scaled.spec(1, 0.5f));
    TweenParams s = unscaled.spec(1, 0.5f);
    s.ignoreTimeScale = true;
    r.start(std::move(s));
    run(r, 60, 0);  // a paused second
    EXPECT_EQ(scaled.value, 0);
    EXPECT_EQ(unscaled.value, 1);
    run(r, 16, 2);  // double speed: done in 15 frames
    EXPECT_EQ(scaled.value, 1);
}

TEST(Tween, ExpiredOwnerStopsTheTweenSilently) {
    TweenRunner r;
    Prop p{0};
    bool completed = false;
    auto owner = std::make_shared<int>(1);
    TweenParams s = p.spec(10, 0.5f);
    // The runner must not keep the owner alive through the token, or the reset below would not end
    // the tween.
    s.token = owner;
    s.onComplete = [&] { completed = true; };
    r.start(std::move(s));
    run(r, 3);
    int writes = p.writes;
    owner.reset();
    run(r, 60);
    EXPECT_EQ(p.writes, writes);
    EXPECT_FALSE(completed);
    EXPECT_EQ(r.size(), 0u);
}

TEST(Tween, SameKeyTakesOverAndCallbacksMayChainOrCancel) {
    TweenRunner r;
    Prop p{930};
    int key = 0;
    bool firstCompleted = false;
    TweenParams open = p.spec(335, 0.5f);
    // Both tweens carry the address of the same local, which is what makes the second replace the
    // first.
    open.key = &key;
    open.onComplete = [&] { firstCompleted = true; };
    auto first = r.start(std::move(open));
    run(r, 10);
    float midway = p.value;
    TweenParams close = p.spec(930, 0.5f);
    close.key = &key;
    close.easing = Easing::Linear;
    Prop other{0};
    TweenRunner::Id chained = 0;
    // This runs inside the runner's update, so starting and cancelling must work while the runner
    // is going through its tweens.
    close.onComplete = [&] {
        // Chaining from a callback: starts on the next frame's update.
        chained = r.start(other.spec(5, 0.1f));
        r.cancel(chained);
        chained = r.start(other.spec(5, 0.1f));
    };
    r.start(std::move(close));
    EXPECT_FALSE(r.running(first));
    r.update(kFrame, kFrame);
    EXPECT_GT(p.value, midway);  // turned round from where the first one left it
    // With the frame above this makes 31, enough for the closing tween's 0.5 s. The chained one
    // has had at most one of its 6 frames, so it is still running.
    run(r, 30);
    EXPECT_EQ(p.value, 930);
    EXPECT_FALSE(firstCompleted);
    EXPECT_TRUE(r.running(chained));
    run(r, 7);
    EXPECT_EQ(other.value, 5);
    EXPECT_EQ(r.size(), 0u);
}

TEST(Tween, MovesAnObjectsLocalAxisUntilTheObjectIsDestroyed) {
    Engine engine;
    installTweens(engine);
    Object& window = engine.CreateObject("ConfirmWindow");
    window.transform.localPosition = {5, 930, 2};
    Object& rabbi = engine.CreateObject("Rabbi");
    Tween::MoveY(window, 300, 1, "easeOutBounce");
    Tween::MoveX(rabbi, 900, 1, Easing::Linear, 0.8f);
    Tween::MoveX(window, 50, 0.5f, Easing::Linear);  // the other axis runs alongside
    for (int i = 0; i < 30; ++i) engine.frame(kFrame);
    EXPECT_NEAR(window.transform.localPosition.x, 50, 1e-3f);
    EXPECT_EQ(window.transform.localPosition.z, 2);
    EXPECT_LT(window.transform.localPosition.y, 930);
    EXPECT_EQ(rabbi.transform.localPosition.x, 0);  // still in its delay
    for (int i = 0; i < 31; ++i) engine.frame(kFrame);
    EXPECT_EQ(window.transform.localPosition.y, 300);

    engine.time.timeScale = 0;  // paused: game-time tweens hold still
    // After 61 frames the 0.8 s delay is over and this move is about 0.2 s in, so an unchanged x
    // shows the pause and not the delay.
    float x = rabbi.transform.localPosition.x;
    engine.frame(kFrame);
    EXPECT_EQ(rabbi.transform.localPosition.x, x);
    engine.time.timeScale = 1;

    engine.destroy(&rabbi);
    engine.frame(kFrame);  // gone at the end of this frame; its tween must not touch it after
    for (int i = 0; i < 60; ++i) engine.frame(kFrame);
    EXPECT_EQ(engine.service<TweenRunner>()->size(), 0u);

    log::Capture cap;
    Tween::MoveY(window, 0, 1, "bouncy");
    EXPECT_TRUE(cap.contains("unknown easing \"bouncy\""));
    Engine bare;
    Object& lone = bare.CreateObject("Lone");
    // An engine without installTweens has no runner to start on, so the id returned is 0.
    EXPECT_EQ(Tween::MoveX(lone, 1, 1), 0u);
    EXPECT_TRUE(cap.contains("no tween runner"));
}

}  // namespace zb
