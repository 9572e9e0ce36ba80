#include <gtest/gtest.h>

#include "engine/engine_fixture.hpp"
#include "platform/log.hpp"

namespace zb {
namespace {

using test::Journal;
using test::runFrames;

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        test::registerJournal();
        Journal::out = &journal;
    }
    void TearDown() override { Journal::out = nullptr; }
    Journal& make(const std::string& label, GameObject* parent = nullptr) {
        auto& o = engine.CreateObject(label, parent);
        auto& j = o.AddComponent<Journal>();
        j.label = label;
        return j;
    }
    std::vector<std::string> journal;
    Engine engine;
};

TEST_F(Lifecycle, OrderWithinTheFirstFrames) {
    make("a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    journal.clear();
    engine.frame(0.02f);  // exactly one fixed step
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update",
                                                 "a.LateUpdate"}));
    journal.clear();
    engine.frame(0.01f);  // half a step: no FixedUpdate
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
}

// The frame passes over components whose type has no callback of a phase; one that inherits
// its callbacks from a class above it has them all the same.
struct Heir : Journal {};

TEST_F(Lifecycle, ATypeThatInheritsItsCallbacksGetsThemAll) {
    ComponentRegistry::global().add<Heir>("JournalHeir");
    engine.CreateObject("h").AddComponent<Heir>();
    journal.clear();
    engine.frame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"h.Start", "h.FixedUpdate", "h.Update",
                                                 "h.LateUpdate"}));
}

TEST_F(Lifecycle, FixedStepsFollowGameTime) {
    make("a");
    auto fixedCount = [&] { return std::count(journal.begin(), journal.end(), "a.FixedUpdate"); };
    engine.time.timeScale = 2;
    engine.frame(0.02f);
    EXPECT_EQ(fixedCount(), 2);
    journal.clear();
    engine.time.timeScale = 0;
    runFrames(engine, 10);
    EXPECT_EQ(fixedCount(), 0);
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    Journal& a = make("a");
    make("child", &a.gameObject());
    engine.frame(0.01f);
    journal.clear();
    Ref<Journal> ref(a);
    engine.Destroy(&a.gameObject());
    EXPECT_TRUE(ref);  // still there for the rest of this frame
    EXPECT_EQ(engine.Find("a"), nullptr);
    engine.frame(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.Find("a/child"), nullptr);
    EXPECT_EQ(engine.objectCount(), 0u);
    std::erase_if(journal, [](const std::string& s) { return s.find("Update") != s.npos; });
    EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy",
                                                 "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, DelayedDestroyWaitsInGameTime) {
    Journal& a = make("a");
    Ref<GameObject> ref(a.gameObject());
    engine.Destroy(&a.gameObject(), 0.5f);
    runFrames(engine, 29);
    EXPECT_TRUE(ref);
    runFrames(engine, 2);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DeactivationDisablesTheSubtreeAndSkipsUpdates) {
    Journal& a = make("a");
    make("child", &a.gameObject());
    engine.frame(0.01f);
    journal.clear();
    a.gameObject().SetActive(false);
    engine.frame(0.01f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "child.OnDisable"}));
    journal.clear();
    a.gameObject().SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnEnable", "child.OnEnable"}));
}

TEST_F(Lifecycle, InactiveObjectsWakeWhenFirstActivated) {
    auto& parent = engine.CreateObject("p");
    parent.SetActive(false);
    make("late", &parent);
    EXPECT_TRUE(journal.empty());
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
}

TEST_F(Lifecycle, NullReferenceIsALoggedNoOp) {
    struct Caller : Component {
        Ref<Journal> target;
        int after = 0;
        void Update() override {
            target->Ping();  // target destroyed: this throws, the engine logs it
            ++after;
        }
    };
    ComponentRegistry::global().add<Caller>("Caller");
    Journal& a = make("a");
    auto& c = engine.CreateObject("c").AddComponent<Caller>();
    c.target = &a;
    engine.Destroy(&a.gameObject());
    engine.frame(0.01f);  // the target lives to the end of this frame
    c.after = 0;
    log::Capture cap;
    runFrames(engine, 3);
    EXPECT_EQ(c.after, 0);
    EXPECT_EQ(cap.count("NullReference in Caller.Update"), 3u);
}

TEST_F(Lifecycle, FindByNamePathAndTagAndSendMessage) {
    Journal& gui = make("GUI");
    Journal& jump = make("JumpButton", &gui.gameObject());
    jump.gameObject().tag = "Button";
    EXPECT_EQ(engine.Find("GUI/JumpButton"), &jump.gameObject());
    EXPECT_EQ(engine.Find("JumpButton"), &jump.gameObject());
    EXPECT_EQ(engine.Find("JumpButton/GUI"), nullptr);
    EXPECT_EQ(engine.Find("Other/JumpButton"), nullptr);
    // A relative path may start below the root; a leading slash anchors it at a root.
    Journal& icon = make("Icon", &jump.gameObject());
    EXPECT_EQ(engine.Find("JumpButton/Icon"), &icon.gameObject());
    EXPECT_EQ(engine.Find("/JumpButton/Icon"), nullptr);
    EXPECT_EQ(engine.Find("/GUI/JumpButton/Icon"), &icon.gameObject());
    EXPECT_EQ(engine.FindWithTag("Button"), &jump.gameObject());
    EXPECT_EQ(gui.gameObject().transform.Find("JumpButton"), &jump.transform());
    journal.clear();
    jump.gameObject().SendMessage("Ping");
    EXPECT_EQ(journal, (std::vector<std::string>{"JumpButton.Ping"}));
    log::Capture cap;
    jump.gameObject().SendMessage("Nobody");
    EXPECT_TRUE(cap.contains("SendMessage Nobody has no receiver"));
}

TEST_F(Lifecycle, WorldTransformsFollowParents) {
    auto& p = engine.CreateObject("p");
    auto& c = engine.CreateObject("c", &p);
    p.transform.localPosition = {100, 50, 0};
    p.transform.localScale = {2, 2, 1};
    c.transform.localPosition = {10, 0, 5};
    EXPECT_EQ(c.transform.position(), (Vec3{120, 50, 5}));
    c.transform.setPosition({0, 0, 0});
    EXPECT_EQ(c.transform.localPosition, (Vec3{-50, -25, 0}));
    c.transform.SetParent(nullptr);
    EXPECT_EQ(c.transform.position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(engine.roots().size(), 2u);
}

}  // namespace
}  // namespace zb
