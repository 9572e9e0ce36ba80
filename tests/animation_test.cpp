// Animator and SpriteAnimator: events on their frame under every time scale, state changes,
// rigs built from files, and the game's own clip files.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/engine_fixture.hpp"
#include "platform/anim_clip.hpp"
#include "platform/animator.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/log.hpp"
#include "platform/registry.hpp"
#include "platform/sprite_animator.hpp"
#include "platform/sprite_renderer.hpp"

namespace zb {
namespace {

const std::string kAssets = std::string(ZOLBAR_SOURCE_DIR) + "/assets";

// Receives animation events and notes the engine frame each arrived on.
struct EventLog : Component {
    static inline std::vector<std::pair<std::string, long>> got;
    static inline std::function<void(EventLog&)> onPing;
    void note(const char* what) { got.emplace_back(what, engine().time.frameNumber); }
    void Ping() {
        note("Ping");
        if (onPing) onPing(*this);
    }
    void Done() { note("Done"); }
};

std::shared_ptr<const anim::ClipSet> clipsFrom(const char* text) {
    std::string error;
    auto set = anim::parseClipSet(nlohmann::json::parse(text), "test", error);
    EXPECT_TRUE(set) << error;
    return set ? std::make_shared<const anim::ClipSet>(std::move(*set)) : nullptr;
}

// A figure with one part "arm"; "Swing" loops 30 frames at 30 fps with Ping on frame 15,
// "Once" lasts 10 frames, turns the arm and calls Done at its end, then goes to "Swing".
constexpr const char* kClips = R"({
  "fps": 30, "default": "Swing",
  "states": {
    "Swing": {"frames": 30, "loop": true, "events": [{"frame": 15, "name": "Ping"}]},
    "Once": {"frames": 10, "interp": "linear", "next": "Swing",
             "tracks": {"arm": {"rot": [[0, 0], [10, 90]], "y": [[0, 0], [10, 5]],
                                "sprite": [[0, "Sprites/Borvik/hand"], [5, "Sprites/Borvik/hand_fist"]]}},
             "events": [{"frame": 10, "name": "Done"}]}
  }})";

class AnimatorTest : public testing::Test {
  protected:
    void SetUp() override {
        static bool registered = [] {
            ComponentRegistry::global()
                .add<EventLog>("AnimTestEventLog")
                .message("Ping", &EventLog::Ping)
                .message("Done", &EventLog::Done);
            return true;
        }();
        (void)registered;
        EventLog::got.clear();
        EventLog::onPing = nullptr;
        engineHolder.reset();
        engineHolder = std::make_unique<Engine>();
        engine().setService(std::make_shared<Graphics>(kAssets + "/Resources", kAssets + "/fonts"));
        auto& figure = engine().CreateObject("Figure");
        auto& arm = engine().CreateObject("arm", &figure);
        arm.transform.localPosition = {3, 4, 0};
        arm.attach<SpriteRenderer>().sprite = "Sprites/Borvik/hand";
        figure.attach<EventLog>();
        animator = &figure.attach<Animator>();
        animator->setClips(clipsFrom(kClips));
    }
    // The engine frame (1 = the first) on which the nth event of that name arrived.
    long frameOf(const std::string& name, size_t nth = 0) const {
        for (const auto& [what, frame] : EventLog::got)
            if (what == name && nth-- == 0) return frame + 1;
        return -1;
    }
    Engine& engine() { return *engineHolder; }
    std::unique_ptr<Engine> engineHolder;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, EventFiresOnItsFrameScaledByTimeScaleAndNeverAtZero) {
    // Frame 15 at 30 fps is 0.5 s of game time: engine frame 30 at 1/60 s, 15 at double speed,
    // 60 at half speed; at time scale 0 it never comes, and comes on resuming.
    struct Case {
        float timeScale;
        long expectedFrame;
    };
    for (Case c : {Case{1, 30}, Case{2, 15}, Case{0.5f, 60}, Case{1.5f, 20}}) {
        SetUp();
        engine().time.timeScale = c.timeScale;
        test::runFrames(engine(), 70);
        EXPECT_EQ(frameOf("Ping"), c.expectedFrame) << "time scale " << c.timeScale;
    }
    SetUp();
    engine().time.timeScale = 0;
    test::runFrames(engine(), 200);
    EXPECT_TRUE(EventLog::got.empty());
    EXPECT_EQ(animator->stateTime(), 0);
    engine().time.timeScale = 1;
    test::runFrames(engine(), 30);
    EXPECT_EQ(frameOf("Ping"), 230);
}

TEST_F(AnimatorTest, LoopFiresOncePerCycleEvenWithLongFrames) {
    test::runFrames(engine(), 1);  // onFirstFrame plays the default state
    EXPECT_EQ(animator->currentStateName(), "Swing");
    test::runFrames(engine(), 120);  // two seconds: two cycles
    EXPECT_EQ(frameOf("Ping", 0), 30);
    EXPECT_EQ(frameOf("Ping", 1), 90);
    EXPECT_EQ(frameOf("Ping", 2), -1);
    // A stall frame of 2.5 s (capped or not) must not fire the same cycle's event twice.
    EventLog::got.clear();
    double before = animator->stateTime();
    engine().frame(2.5f);
    double advanced = animator->stateTime() - before;
    size_t expected = static_cast<size_t>(std::floor((before + advanced - 0.5) / 1.0) -
                                          std::floor((before - 0.5) / 1.0));
    EXPECT_EQ(EventLog::got.size(), expected);
}

TEST_F(AnimatorTest, OnceClipPosesPartFiresEndEventOnceThenGoesToNext) {
    test::runFrames(engine(), 1);
    Object* arm = animator->part("arm");
    ASSERT_NE(arm, nullptr);
    animator->Play("Once");
    EXPECT_EQ(animator->partSprite("arm"), "Sprites/Borvik/hand");
    test::runFrames(engine(), 10);  // 10/60 s = frame 5 of 10
    EXPECT_NEAR(arm->transform.localRotation.angles().z, 45, 0.01);
    EXPECT_NEAR(arm->transform.localPosition.y, 4 + 2.5f, 1e-4);  // offset from the rest pose
    EXPECT_EQ(animator->partSprite("arm"), "Sprites/Borvik/hand_fist");
    EXPECT_EQ(arm->component<SpriteRenderer>()->sprite, "Sprites/Borvik/hand_fist");
    test::runFrames(engine(), 10);   // reaches the end exactly on frame 20
    EXPECT_EQ(frameOf("Done"), 21);  // 10 frames at 30 fps end with the 21st engine frame
    EXPECT_EQ(std::count_if(EventLog::got.begin(), EventLog::got.end(),
                            [](auto& e) { return e.first == "Done"; }),
              1);
    EXPECT_EQ(animator->currentStateName(), "Swing");
    // The new state does not animate the arm: it is back at rest, sprite included.
    EXPECT_NEAR(arm->transform.localRotation.angles().z, 0, 0.01);
    EXPECT_EQ(arm->transform.localPosition, (Vec3{3, 4, 0}));
    EXPECT_EQ(animator->partSprite("arm"), "Sprites/Borvik/hand");
}

TEST_F(AnimatorTest, PlayRulesAndUnknownStates) {
    test::runFrames(engine(), 20);
    double t = animator->stateTime();
    animator->Play("Swing");  // already playing: goes on
    EXPECT_EQ(animator->stateTime(), t);
    animator->Play("Swing", true);
    EXPECT_EQ(animator->stateTime(), 0);
    log::Capture cap;
    animator->Play("NoSuchState");
    EXPECT_TRUE(cap.contains("no state named NoSuchState"));
    EXPECT_EQ(animator->currentStateName(), "Swing");
    // By message, as scenes and other components reach it.
    animator->object().sendNamed("Play", "Once");
    EXPECT_EQ(animator->currentStateName(), "Once");
}

TEST_F(AnimatorTest, HandlerThatChangesStateEndsTheOldClipsEvents) {
    // Two events on one frame; the first handler plays another state, so the second must not
    // arrive from the abandoned clip.
    animator->setClips(clipsFrom(R"({"states": {
        "A": {"frames": 4, "events": [{"frame": 2, "name": "Ping"}, {"frame": 2, "name": "Done"}]},
        "B": {"frames": 100, "loop": true}}, "default": "A"})"));
    EventLog::onPing = [&](EventLog&) { animator->Play("B"); };
    test::runFrames(engine(), 20);
    EXPECT_EQ(frameOf("Ping"), 4);
    EXPECT_EQ(frameOf("Done"), -1);
    EXPECT_EQ(animator->currentStateName(), "B");
}

TEST(AnimClip, EventsCrossedEdges) {
    std::vector<anim::Event> ev{{0, "start"}, {5, "mid"}, {10, "end"}};
    auto names = [&](bool loop, double from, double to) {
        std::string out;
        for (size_t i : anim::eventsCrossed(ev, 10, 10, loop, from, to)) out += ev[i].name + " ";
        return out;
    };
    EXPECT_EQ(names(false, 0, 0.1), "start ");
    EXPECT_EQ(names(false, 0.1, 0.45), "");
    EXPECT_EQ(names(false, 0.45, 0.5), "mid ");      // reaching frame 5's moment exactly fires it
    EXPECT_EQ(names(false, 0.5, 0.6), "");           // ... and only once
    EXPECT_EQ(names(false, 0.6, 5.0), "end ");       // a once clip's end is inclusive ...
    EXPECT_EQ(names(false, 1.0, 2.0), "");           // ... and nothing fires after it
    EXPECT_EQ(names(false, 0.3, 0.3), "");           // no time, no events
    EXPECT_EQ(names(true, 0.9, 1.2), "end start ");  // across the seam of a loop
    EXPECT_EQ(names(true, 0, 1.95), "start mid end start mid ");  // frame 10 of cycle 1 is at 2.0
}

TEST(AnimClip, BadFilesNameWhereTheyAreWrong) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"states": {"Run": {"frames": 0}}})", "state Run: frames must be positive"},
        {R"({"states": {"Run": {"tracks": {"arm": {"spin": [[0, 1]]}}}}})",
         "channel spin: unknown channel"},
        {R"({"states": {"Run": {"tracks": {"arm": {"rot": [[5, 1], [2, 0]]}}}}})",
         "key frames must ascend"},
        {R"({"states": {"Run": {"tracks": {"arm": {"sprite": [[0, 3]]}}}}})",
         "a sprite key holds a resource path"},
        {R"({"states": {"Run": {"events": [{"frame": 2}]}}})", "an event must be"},
        {R"({"states": {"Run": {"next": "Walk"}}})", "next state \"Walk\" is not defined"},
        {R"({"default": "Walk", "states": {}})", "default state \"Walk\""},
        {R"({"states": {"Run": {"loops": true}}})", "unknown member \"loops\""},
        {R"({"stats": {}})", "needs a \"states\" object"},
        {R"({"states": {"Run": {"transitions": [{"to": "Fall", "when": "d", "less": 1}]}}})",
         "transition to \"Fall\" is not defined"},
        {R"({"states": {"Run": {"transitions": [{"to": "Run", "when": "d"}]}}})",
         "a transition must be"},
        {R"({"states": {"Run": {"transitions": [{"to": "Run", "when": "d", "less": 1, "greater": 2}]}}})",
         "a transition must be"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(anim::parseClipSet(nlohmann::json::parse(c.text), "f.anim.json", error))
            << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.rfind("f.anim.json", 0), 0u) << error;
    }
    std::string error;
    EXPECT_FALSE(
        anim::parseRig(nlohmann::json::parse(R"({"parts": [{"name": "shin", "parent": "thigh"}]})"),
                       "r.rig.json", error));
    EXPECT_NE(error.find("parent \"thigh\" is not listed before it"), std::string::npos) << error;
}

TEST(AnimClip, SvgPivotIsTheOrigin) {
    EXPECT_EQ(anim::svgPivot(R"(<svg width="12" height="24" viewBox="-6 -4 12 24">)"),
              (Vec2{0.5f, 20.f / 24}));
    EXPECT_EQ(anim::svgPivot(R"(<svg viewBox="0 0 128 128">)"), (Vec2{0, 1}));
    EXPECT_FALSE(anim::svgPivot("<svg width=\"3\">"));
}

// ---- the game's own files ----

class GameFigures : public AnimatorTest {};

TEST_F(GameFigures, MessiahRigHasTheDonkeyPathsTheGameLooksUp) {
    // Built at onCreate from the rig file: each part an object at its path, with a renderer.
    auto& fig = engine().CreateObject("MessiahAnimation");
    auto anim = std::make_unique<Animator>();
    anim->rig = "Messiah";
    anim->controller = "Messiah";
    fig.attach(std::move(anim));
    for (const char* path :
         {"Donky_body", "Donky_body/Donky_hip_front_front",
          "Donky_body/Donky_hip_front_front/Donky_leg_front_front",
          "Donky_body/Donky_hip_front_back", "Donky_body/Donky_hip_front_back/Donky_leg_front_back",
          "Donky_body/Donky_hip_back_front", "Donky_body/Donky_hip_back_front/Donky_leg_back_front",
          "Donky_body/Donky_hip_back_back", "Donky_body/Donky_hip_back_back/Donky_leg_back_back",
          "Donky_body/Donky_neck", "Donky_body/Donky_neck/donky_head"}) {
        Transform* t = fig.transform.find(path);
        ASSERT_NE(t, nullptr) << path;
        auto* r = t->object().component<SpriteRenderer>();
        ASSERT_NE(r, nullptr) << path;
        EXPECT_NE(r->image(), nullptr) << path << " sprite " << r->sprite;
    }
}

TEST_F(GameFigures, ClipFilesHaveEveryStateTheGamePlays) {
    const std::vector<std::string> hero = {"Run",        "Roll",         "Jump",         "Salta",
                                           "SlideStart", "SlideLoop",    "SlideEnd",     "Hit",
                                           "SpinKick",   "PunchToFloor", "Dive",         "Bounce",
                                           "BounceHold", "Hang",         "FallToGround", "DeadFall",
                                           "Dead",       "StumbleFull",  "PlayerGotHit"};
    const std::map<std::string, std::vector<std::string>> figures = {
        {"Borvik", hero},
        {"Messiah", hero},
        {"BorvikPray", {"Pray"}},
        {"Rabbi", {"Losing", "ThumbUp"}},
        {"GoButton", {"GoButtonEffect"}},
        {"TimeMachine", {"Timemachine", "TimemachineDoorClosesLoop"}},
        {"TimeMachineDoor", {"TimemachineDoorClose"}},
    };
    for (const auto& [file, states] : figures) {
        auto set = Animator::loadClipSet(file);
        ASSERT_TRUE(set) << file;
        for (const auto& s : states) EXPECT_TRUE(set->find(s)) << file << " lacks " << s;
        // Every sprite a clip swaps in exists.
        for (const auto& [name, clip] : set->states)
            for (const auto& t : clip.sprites)
                for (const auto& [frame, sprite] : t.keys)
                    EXPECT_TRUE(std::ifstream(kAssets + "/Resources/" + sprite + ".svg"))
                        << file << "/" << name << ": " << sprite;
    }
    EXPECT_EQ(Animator::loadClipSet("Borvik")->find("SlideStart")->events.back().name,
              "SlideStartCompleteDelegate");
    // Moves that end on the ground return to the run through their events.
    for (const char* file : {"Borvik", "Messiah"}) {
        auto set = Animator::loadClipSet(file);
        auto has = [&](const char* state, const char* event) {
            for (const auto& e : set->find(state)->events)
                if (e.name == event) return true;
            return false;
        };
        EXPECT_TRUE(has("BounceHold", "BounceHoldDelegate")) << file;
        EXPECT_TRUE(has("Hit", "RunCompleteDelegate")) << file;
        EXPECT_TRUE(has("Roll", "RunCompleteDelegate")) << file;
    }
}

// ---- SpriteAnimator ----

class SpriteAnimatorTest : public AnimatorTest {
  protected:
    SpriteAnimator& make(const char* text) {
        std::string error;
        auto lib = anim::parseSpriteClipSet(nlohmann::json::parse(text), "test", error);
        EXPECT_TRUE(lib) << error;
        auto& o = engine().CreateObject("Hand");
        o.attach<SpriteRenderer>();
        auto& s = o.attach<SpriteAnimator>();
        s.setLibrary(std::make_shared<const anim::SpriteClipSet>(std::move(*lib)));
        return s;
    }
};

TEST_F(SpriteAnimatorTest, PauseResumeEventsAndCompletion) {
    // 4 frames at 10 fps, once: frames change every 0.1 s; frame 2 carries an event.
    auto& s = make(R"({"default": "Grab", "clips": {"Grab": {"fps": 10, "wrap": "once",
        "frames": ["Sprites/Book", "Sprites/Hala", "Sprites/Book", "Sprites/Hala"],
        "events": [{"frame": 2, "name": "grab"}]}}})");
    std::vector<std::pair<int, long>> events;
    int completed = 0;
    s.animationEventTriggered = [&](SpriteAnimator& a, const anim::SpriteClip& clip, int frame) {
        EXPECT_EQ(&a, &s);
        EXPECT_EQ(clip.name, "Grab");
        events.emplace_back(frame, engine().time.frameNumber);
        a.Pause();  // as the Hand of God does on its grab frame
    };
    s.animationCompleted = [&](SpriteAnimator&, const anim::SpriteClip&) { ++completed; };
    test::runFrames(engine(), 1);  // onFirstFrame plays the default clip
    EXPECT_EQ(s.currentFrame(), 0);
    EXPECT_EQ(s.object().component<SpriteRenderer>()->sprite, "Sprites/Book");
    test::runFrames(engine(), 6);
    EXPECT_EQ(s.currentFrame(), 1);
    test::runFrames(engine(), 6);  // 0.2 s: frame 2 and its event, which pauses
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, 2);
    EXPECT_EQ(events[0].second + 1, 12);  // 0.2 s: the 12th engine frame
    EXPECT_TRUE(s.Paused());
    test::runFrames(engine(), 60);
    EXPECT_EQ(s.currentFrame(), 2);
    s.Resume();
    engine().time.timeScale = 0;
    test::runFrames(engine(), 60);  // resumed, but game time stands still
    EXPECT_EQ(s.currentFrame(), 2);
    engine().time.timeScale = 1;
    test::runFrames(engine(), 30);
    EXPECT_EQ(s.currentFrame(), 3);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(s.Playing());
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(SpriteAnimatorTest, LoopWrapsAndUnknownClipIsLogged) {
    auto& s = make(R"({"clips": {"Spin": {"fps": 10,
        "frames": ["Sprites/World/TimeMachineEffect1", "Sprites/World/TimeMachineEffect2"]}}})");
    s.playAutomatically = false;
    test::runFrames(engine(), 3);
    EXPECT_EQ(s.currentClip(), nullptr);
    s.Play("Spin");
    test::runFrames(engine(), 18);  // 0.3 s: frames 0, 1, 0, 1
    EXPECT_EQ(s.currentFrame(), 1);
    log::Capture cap;
    s.Play("Nope");
    EXPECT_TRUE(cap.contains("no clip named Nope"));
    EXPECT_EQ(s.currentClip()->name, "Spin");
}

}  // namespace
}  // namespace zb
