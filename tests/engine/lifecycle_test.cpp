/*
 * Checks when the engine calls a component's callbacks, mostly by driving frames by hand and
 * comparing a shared journal with an exact list. The fixture points Journal::out at its own
 * vector, so a test typically builds objects, clears the vector to drop what creation wrote, runs
 * a frame and compares. Game time moves by the dt given to frame, and a fixed step is 0.02 s, so
 * passing 0.01 or 0.02 decides whether onStep shows up. Later tests turn to deferred destruction,
 * switching objects off and on, lookups by path, and world transforms.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/engine_fixture.hpp"
#include "platform/log.hpp"

namespace zb {
namespace {

using test::Journal;
using test::runFrames;

// Each test gets a new engine and an empty journal, but Journal::out is static and shared by all
// journals, so it has to be set and cleared around every test.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        test::registerJournal();
        Journal::out = &journal;
    }
    // Runs before the members are destroyed, so a callback fired while the engine goes down finds
    // a null pointer and writes nothing.
    void TearDown() override { Journal::out = nullptr; }
    // With a live parent or none, attach has already run onCreate and onEnabled by the time the
    // label is set. The journal is unaffected, because note writes the object's name and not the
    // label.
    Journal& make(const std::string& label, Object* parent = nullptr) {
        auto& o = engine.CreateObject(label, parent);
        auto& j = o.attach<Journal>();
        j.label = label;
        return j;
    }
    std::vector<std::string> journal;
    Engine engine;
};

// Creation calls onCreate and onEnabled at once, without a frame. onFirstFrame waits for the first
// frame and comes before onStep, and the second frame must not repeat it.
TEST_F(Lifecycle, OrderWithinTheFirstFrames) {
    make("a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.onCreate", "a.onEnabled"}));
    journal.clear();
    engine.frame(0.02f);  // exactly one fixed step
    EXPECT_EQ(journal, (std::vector<std::string>{"a.onFirstFrame", "a.onStep", "a.onFrame",
                                                 "a.onAfterFrame"}));
    journal.clear();
    engine.frame(0.01f);  // half a step: no onStep
    EXPECT_EQ(journal, (std::vector<std::string>{"a.onFrame", "a.onAfterFrame"}));
}

// The frame passes over components whose type has no callback of a phase; one that inherits
// its callbacks from a class above it has them all the same.
struct Heir : Journal {};

// Heir declares no callback of its own, so a check that looked only at what the type itself
// declares would leave it out of every phase.
TEST_F(Lifecycle, ATypeThatInheritsItsCallbacksGetsThemAll) {
    ComponentRegistry::global().add<Heir>("JournalHeir");
    engine.CreateObject("h").attach<Heir>();
    journal.clear();
    engine.frame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"h.onFirstFrame", "h.onStep", "h.onFrame",
                                                 "h.onAfterFrame"}));
}

// Only an onAfterFrame: the frame keeps it in one phase list, between the journals in the others.
struct LateOnly : Component {
    // Not a Journal, so it has no note and must test the shared pointer itself before writing.
    void onAfterFrame() override {
        if (Journal::out) Journal::out->push_back(object().name + ".onAfterFrame");
    }
};

// A journal that also runs what a test gives it in onFirstFrame and onFrame.
struct Scripted : Journal {
    std::function<void()> onStart, onUpdate;
    // The base call comes first so that the journal shows this callback's own entry ahead of
    // whatever the script sets off.
    void onFirstFrame() override {
        Journal::onFirstFrame();
        if (onStart) onStart();
    }
    void onFrame() override {
        Journal::onFrame();
        if (onUpdate) onUpdate();
    }
};

// y sits between x and z in creation order but has a different type. Running all journals first
// and LateOnly afterwards would give x, z, y in the last phase and fail here.
TEST_F(Lifecycle, EachPhaseRunsInCreationOrderAcrossTypes) {
    ComponentRegistry::global().add<LateOnly>("LateOnly");
    make("x");
    engine.CreateObject("y").attach<LateOnly>();
    make("z");
    journal.clear();
    engine.frame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"x.onFirstFrame", "z.onFirstFrame", "x.onStep",
                                                 "z.onStep", "x.onFrame", "z.onFrame",
                                                 "x.onAfterFrame", "y.onAfterFrame", "z.onAfterFrame"}));
}

// onFirstFrame meets what an earlier onFirstFrame activates; a phase meets none of what its callbacks add;
// what they destroy runs to the end of the frame.
TEST_F(Lifecycle, AFrameMeetsWhatItsCallbacksAddActivateAndDestroy) {
    ComponentRegistry::global().add<Scripted>("Scripted");
    Journal& early = make("early");
    early.object().setLive(false);
    auto& a = engine.CreateObject("a").attach<Scripted>();
    Journal& later = make("later");
    later.object().setLive(false);
    Journal& doomed = make("doomed");
    // Both objects were switched off before the frame. When this runs, the pass has already gone
    // by early's place, so early gets onEnabled now but onFirstFrame, and with it onFrame, only in
    // the next frame. later is still ahead and gets its onFirstFrame in this one.
    a.onStart = [&] {
        early.object().setLive(true);
        later.object().setLive(true);
    };
    bool once = true;
    a.onUpdate = [&] {
        // onFrame comes round every frame, so exchange lets the body run once. A second run would
        // make another born and reach through doomed after it has been destroyed.
        if (!std::exchange(once, false)) return;
        make("born");
        engine.destroy(&doomed.object());
    };
    journal.clear();
    engine.frame(0.01f);
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "a.onFirstFrame", "early.onEnabled", "later.onEnabled", "later.onFirstFrame",
                           "doomed.onFirstFrame", "a.onFrame", "born.onCreate", "born.onEnabled",
                           "later.onFrame", "doomed.onFrame", "a.onAfterFrame", "later.onAfterFrame",
                           "doomed.onAfterFrame", "doomed.onDisabled", "doomed.onDestroyed"}));
    journal.clear();
    // The two frames of 0.01 s add up to one step of 0.02 s, which is why onStep appears now.
    // early and born catch up on onFirstFrame before it, and early leads each phase because it was
    // created first.
    engine.frame(0.01f);  // completes a fixed step
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "early.onFirstFrame", "born.onFirstFrame", "early.onStep", "a.onStep",
                           "later.onStep", "born.onStep", "early.onFrame", "a.onFrame",
                           "later.onFrame", "born.onFrame", "early.onAfterFrame", "a.onAfterFrame",
                           "later.onAfterFrame", "born.onAfterFrame"}));
}

// Destroyed components leave holes that close up between frames; later destroys must still
// find the right ones.
TEST_F(Lifecycle, DestroysOverSeveralFramesLeaveTheRestInOrder) {
    // These pointers don't follow destruction: once the frame after a destroy has run, the
    // matching entry must not be used again.
    std::vector<Journal*> js;
    for (int i = 0; i < 6; ++i) js.push_back(&make("j" + std::to_string(i)));
    engine.frame(0.01f);
    engine.destroy(&js[1]->object());
    // Destroys the component alone. The object j4 stays, so it still counts towards the four
    // objects left (j0, j3, j4, j5) while writing nothing to the journal.
    engine.destroy(js[4]);
    engine.frame(0.01f);
    engine.destroy(&js[2]->object());
    engine.frame(0.01f);
    journal.clear();
    // Fourth frame of 0.01 s, so it completes the second fixed step and the list includes onStep.
    engine.frame(0.01f);
    EXPECT_EQ(journal, (std::vector<std::string>{"j0.onStep", "j3.onStep",
                                                 "j5.onStep", "j0.onFrame", "j3.onFrame",
                                                 "j5.onFrame", "j0.onAfterFrame", "j3.onAfterFrame",
                                                 "j5.onAfterFrame"}));
    EXPECT_EQ(engine.objectCount(), 4u);
    // Destroys the later one first, so the order of removal differs from the order of creation.
    // What remains is j3 and the bare object j4.
    engine.destroy(&js[5]->object());
    engine.destroy(&js[0]->object());
    engine.frame(0.01f);
    EXPECT_EQ(engine.objectCount(), 2u);
    EXPECT_NE(engine.find("j3"), nullptr);
    EXPECT_NE(engine.find("j4"), nullptr);
}

TEST_F(Lifecycle, FixedStepsFollowGameTime) {
    make("a");
    auto fixedCount = [&] { return std::count(journal.begin(), journal.end(), "a.onStep"); };
    // Scaled time feeds the fixed steps: 0.02 s at scale 2 is 0.04 s, two steps in one frame. At
    // scale 0 no time builds up, however many frames run.
    engine.time.timeScale = 2;
    engine.frame(0.02f);
    EXPECT_EQ(fixedCount(), 2);
    journal.clear();
    engine.time.timeScale = 0;
    runFrames(engine, 10);
    EXPECT_EQ(fixedCount(), 0);
}

// A destroyed object drops out of find at once, yet references to it hold until the frame ends.
// Its subtree goes with it, children before parents, each one disabled and then destroyed.
TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    Journal& a = make("a");
    make("child", &a.object());
    engine.frame(0.01f);
    journal.clear();
    Ref<Journal> ref(a);
    engine.destroy(&a.object());
    EXPECT_TRUE(ref);  // still there for the rest of this frame
    EXPECT_EQ(engine.find("a"), nullptr);
    engine.frame(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.find("a/child"), nullptr);
    EXPECT_EQ(engine.objectCount(), 0u);
    // Drops the per-frame phases.
    std::erase_if(journal, [](const std::string& s) {
        // "Frame" matches onFirstFrame, onFrame and onAfterFrame; neither pattern occurs in
        // onDisabled, onDestroyed or the two object names.
        return s.find("onStep") != s.npos || s.find("Frame") != s.npos;
    });
    EXPECT_EQ(journal, (std::vector<std::string>{"child.onDisabled", "child.onDestroyed",
                                                 "a.onDisabled", "a.onDestroyed"}));
}

TEST_F(Lifecycle, DelayedDestroyWaitsInGameTime) {
    Journal& a = make("a");
    Ref<Object> ref(a.object());
    engine.destroy(&a.object(), 0.5f);
    // 29 frames of 1/60 s make about 0.483 s, short of the delay, and 31 make about 0.517 s. Frame
    // 30 lands on 0.5 s give or take rounding, so nothing is asserted there.
    runFrames(engine, 29);
    EXPECT_TRUE(ref);
    runFrames(engine, 2);
    EXPECT_FALSE(ref);
}

// Here the parent comes before the child, the reverse of destruction. Switching back on calls
// onEnabled straight away and repeats neither onCreate nor onFirstFrame.
TEST_F(Lifecycle, DeactivationDisablesTheSubtreeAndSkipsUpdates) {
    Journal& a = make("a");
    make("child", &a.object());
    engine.frame(0.01f);
    journal.clear();
    a.object().setLive(false);
    engine.frame(0.01f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.onDisabled", "child.onDisabled"}));
    journal.clear();
    a.object().setLive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.onEnabled", "child.onEnabled"}));
}

// A component attached under a switched-off parent gets no callback, not even onCreate, until the
// parent goes live. One attached while live and switched off later has had its onCreate already.
TEST_F(Lifecycle, InactiveObjectsWakeWhenFirstActivated) {
    auto& parent = engine.CreateObject("p");
    parent.setLive(false);
    make("late", &parent);
    EXPECT_TRUE(journal.empty());
    parent.setLive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"late.onCreate", "late.onEnabled"}));
}

TEST_F(Lifecycle, NullReferenceIsALoggedNoOp) {
    struct Caller : Component {
        Ref<Journal> target;
        int after = 0;
        void onFrame() override {
            target->Ping();  // target destroyed: this throws, the engine logs it
            ++after;
        }
    };
    ComponentRegistry::global().add<Caller>("Caller");
    Journal& a = make("a");
    auto& c = engine.CreateObject("c").attach<Caller>();
    c.target = &a;
    engine.destroy(&a.object());
    engine.frame(0.01f);  // the target lives to the end of this frame
    // The frame before still reached the increment, so the counter is reset to show that the
    // throwing frames never get past the call.
    c.after = 0;
    log::Capture cap;
    // One log line per frame also shows that the engine keeps calling a component whose callback
    // threw.
    runFrames(engine, 3);
    EXPECT_EQ(c.after, 0);
    EXPECT_EQ(cap.count("NullReference in Caller.onFrame"), 3u);
}

TEST_F(Lifecycle, FindByNamePathAndTagAndSendNamed) {
    Journal& gui = make("GUI");
    Journal& jump = make("JumpButton", &gui.object());
    jump.object().tag = "Button";
    EXPECT_EQ(engine.find("GUI/JumpButton"), &jump.object());
    EXPECT_EQ(engine.find("JumpButton"), &jump.object());
    // Path parts must follow the parent links downwards, so neither a reversed path nor one with a
    // wrong parent may match on the last name alone.
    EXPECT_EQ(engine.find("JumpButton/GUI"), nullptr);
    EXPECT_EQ(engine.find("Other/JumpButton"), nullptr);
    // A relative path may start below the root; a leading slash anchors it at a root.
    Journal& icon = make("Icon", &jump.object());
    EXPECT_EQ(engine.find("JumpButton/Icon"), &icon.object());
    EXPECT_EQ(engine.find("/JumpButton/Icon"), nullptr);
    EXPECT_EQ(engine.find("/GUI/JumpButton/Icon"), &icon.object());
    EXPECT_EQ(engine.findByTag("Button"), &jump.object());
    EXPECT_EQ(gui.object().transform.find("JumpButton"), &jump.transform());
    journal.clear();
    // Goes by the message name given in registerJournal, not by the C++ method name.
    jump.object().sendNamed("Ping");
    EXPECT_EQ(journal, (std::vector<std::string>{"JumpButton.Ping"}));
    log::Capture cap;
    jump.object().sendNamed("Nobody");
    EXPECT_TRUE(cap.contains("sendNamed Nobody has no receiver"));
}

TEST_F(Lifecycle, WorldTransformsFollowParents) {
    auto& p = engine.CreateObject("p");
    auto& c = engine.CreateObject("c", &p);
    p.transform.localPosition = {100, 50, 0};
    p.transform.localScale = {2, 2, 1};
    c.transform.localPosition = {10, 0, 5};
    // The parent's scale applies before its offset: 100 + 2 * 10 = 120 and 50 + 2 * 0 = 50.
    // Setting the position runs it backwards: (0 - 100) / 2 = -50 and (0 - 50) / 2 = -25.
    EXPECT_EQ(c.transform.position(), (Vec3{120, 50, 5}));
    c.transform.setPosition({0, 0, 0});
    EXPECT_EQ(c.transform.localPosition, (Vec3{-50, -25, 0}));
    // Leaving the parent keeps the world position by default, so the local values must change; the
    // child then counts as a second root.
    c.transform.setParent(nullptr);
    EXPECT_EQ(c.transform.position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(engine.roots().size(), 2u);
}

// World values are kept between calls, but the local fields are written directly: every
// answer must be the one worked out afresh, to the bit, after any write anywhere up the chain.
TEST_F(Lifecycle, WorldTransformsNeverGoStale) {
    struct Frame {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    // Works out world values from the local fields and parent links alone, so nothing kept by the
    // transforms can leak into the expected answer. The order of operations matters too, since
    // results are compared bit for bit.
    std::function<Frame(const Transform&)> fresh = [&](const Transform& t) -> Frame {
        if (!t.parent()) return {t.localPosition, t.localRotation, t.localScale};
        Frame f = fresh(*t.parent());
        return {f.position + f.rotation.rotate(t.localPosition.scaled(f.scale)),
                f.rotation * t.localRotation, f.scale.scaled(t.localScale)};
    };
    // Compares raw words because == treats -0 and 0 as equal. The size of v must be a multiple of
    // 4, or the copy would run past the vector.
    auto bits = [](const auto& v) {
        std::vector<uint32_t> out(sizeof(v) / 4);
        std::memcpy(out.data(), &v, sizeof(v));
        return out;
    };
    auto& g = engine.CreateObject("g");
    auto& p = engine.CreateObject("p", &g);
    auto& c = engine.CreateObject("c", &p);
    auto& other = engine.CreateObject("other");
    g.transform.localRotation = Quat::fromAngles(0, 0, 30);
    p.transform.localPosition = {10, 0, 0};
    p.transform.localScale = {2, -1, 1};
    c.transform.localPosition = {3, 4, 0};
    other.transform.localRotation = Quat::fromAngles(0, 0, -75);
    // The writes build on one another and their order matters: turning other affects c only while
    // c hangs under it.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"nothing", [] {}},
        {"grandparent turns", [&] { g.transform.localRotation = Quat::fromAngles(0, 0, 31); }},
        {"grandparent moves", [&] { g.transform.localPosition.x += 0.5f; }},
        {"parent grows", [&] { p.transform.localScale.y = 3; }},
        {"parent turns to -0", [&] { p.transform.localRotation = {-0.0f, 0, -0.0f, 1}; }},
        {"child moves", [&] { c.transform.localPosition = {-0.0f, 4, 0}; }},
        {"child turns", [&] { c.transform.setRotation(Quat::fromAngles(0, 0, 90)); }},
        {"child placed in the world", [&] { c.transform.setPosition({7, 7, 0}); }},
        {"child moves to another parent", [&] { c.transform.setParent(&other.transform); }},
        {"new parent turns", [&] { other.transform.localRotation = Quat::fromAngles(0, 0, 5); }},
        {"child back, staying put", [&] { c.transform.setParent(&p.transform, false); }},
    };
    for (const auto& [what, write] : writes) {
        write();
        // Reading all three objects after every write also makes them hold world values that the
        // next write has to outdate.
        for (Object* o : {&g, &p, &c}) {
            SCOPED_TRACE(std::string(what) + ", " + o->name);
            const Frame f = fresh(o->transform);
            EXPECT_EQ(bits(o->transform.position()), bits(f.position));
            EXPECT_EQ(bits(o->transform.rotation()), bits(f.rotation));
            EXPECT_EQ(bits(o->transform.worldScale()), bits(f.scale));
            const Vec3 point{1, -2, 0.25f};
            EXPECT_EQ(bits(o->transform.toWorld(point)),
                      bits(f.position + f.rotation.rotate(point.scaled(f.scale))));
        }
    }
}

}  // namespace
}  // namespace zb
