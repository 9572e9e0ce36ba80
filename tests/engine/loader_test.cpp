/*
 * Checks how scene data becomes live objects: JSON text or a scene file is parsed into a
 * ParsedScene, buildScene creates its objects in an engine, and the tests look them up and read
 * their fields. A registered component with many kinds of field serves as the target. Bad input is
 * checked through the return value of buildScene, which counts the objects it could not build, and
 * through captured log lines. The last test moves up to the engine's build list and scene changes.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "case_name.hpp"
#include "engine/engine_fixture.hpp"
#include "platform/loader.hpp"
#include "platform/log.hpp"
#include "platform/resources.hpp"

namespace zb {
namespace {

using nlohmann::json;

// Has one member for each kind of value the tests put in a scene. The defaults of speed, lives and
// active differ from the values the scenes give, so a field that was never written shows up.
struct Mover : Component {
    float speed = 380;
    int lives = 1;
    bool active = false;
    std::string label;
    Vec3 offset;
    Color tint;
    Ref<Object> target;
    Ref<Mover> buddy;
    Prefab effect;
    std::vector<float> steps;
};

class Loader : public ::testing::Test {
protected:
    void SetUp() override {
        // The strings are the keys a scene must use; a key not registered here, such as "sped",
        // makes the object fail.
        ComponentRegistry::global()
            .add<Mover>("Mover")
            .field("speed", &Mover::speed)
            .field("lives", &Mover::lives)
            .field("active", &Mover::active)
            .field("label", &Mover::label)
            .field("offset", &Mover::offset)
            .field("tint", &Mover::tint)
            .field("target", &Mover::target)
            .field("buddy", &Mover::buddy)
            .field("effect", &Mover::effect)
            .field("steps", &Mover::steps);
        // Template paths such as Fixture/Spark are looked up under this root. It is shared by the
        // whole program, so TearDown has to put the assets root back for other tests.
        resources::setRoot(ZOLBAR_SOURCE_DIR "/tests/fixtures");
    }
    void TearDown() override { resources::setRoot(ZOLBAR_SOURCE_DIR "/assets"); }
    Engine engine;
};

// A template that contains itself would recurse until the stack ran out.
TEST_F(Loader, ATemplateThatContainsItselfIsOneBadObject) {
    json scene = json::parse(R"({"objects": [{"prefab": "Fixture/Mirror"}, {"name": "Fine"}]})");
    loader::ParsedScene parsed{"inline", scene["objects"], {}};
    log::Capture cap;
    // The return value counts the failed object. The nesting limit gives up on the whole template
    // with a single message, and its neighbour in the list is still built.
    EXPECT_EQ(loader::buildScene(engine, parsed), 1);
    EXPECT_EQ(cap.count("nest deeper than"), 1u);
    EXPECT_EQ(engine.find("Mirror"), nullptr);
    EXPECT_NE(engine.find("Fine"), nullptr);
}

TEST_F(Loader, BuildsObjectsFieldsAndReferences) {
    // Player names GUI/Jump and Other, which stand after it in the list, so references can be
    // resolved only once the objects exist. Jump is inactive and must be found all the same.
    json scene = json::parse(R"({"objects": [
      {"name": "Player", "tag": "Player", "position": [10, 20, 0],
       "components": [{"type": "Mover", "speed": 400.5, "lives": 3, "active": true,
                       "label": "hero", "offset": [1, 2, 3], "tint": "#ff000080",
                       "target": "GUI/Jump", "buddy": "Other", "effect": "Fixture/Spark",
                       "steps": [1, 2.5]}]},
      {"name": "GUI", "children": [{"name": "Jump", "active": false}]},
      {"name": "Other", "components": [{"type": "Mover"}]}
    ]})");
    loader::ParsedScene parsed{"inline", scene["objects"], {}};
    EXPECT_EQ(loader::buildScene(engine, parsed), 0);
    auto* m = engine.find("Player")->component<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->speed, 400.5f);
    EXPECT_EQ(m->lives, 3);
    EXPECT_TRUE(m->active);
    EXPECT_EQ(m->offset, (Vec3{1, 2, 3}));
    // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502, hence the
    // tolerance.
    EXPECT_NEAR(m->tint.a, 0.5f, 0.01f);
    EXPECT_EQ(m->target.get(), engine.find("GUI/Jump"));
    EXPECT_FALSE(m->target->liveSelf());
    EXPECT_EQ(m->buddy.get(), engine.find("Other")->component<Mover>());
    ASSERT_TRUE(m->effect);
    EXPECT_EQ(m->steps, (std::vector<float>{1, 2.5f}));

    // The field holds a template, not an object in the scene; spawn makes the copy, adds "(Clone)"
    // to its name and places it.
    Object* spark = engine.spawn(m->effect, {5, 6, 0});
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->name, "Spark(Clone)");
    EXPECT_EQ(spark->transform.position(), (Vec3{5, 6, 0}));
    ASSERT_NE(spark->transform.find("Glow"), nullptr);
    // A reference inside a template points into its own copy.
    EXPECT_EQ(spark->component<Mover>()->target.get(),
              &spark->transform.find("Glow")->object());
}

// The object is JSON text put into a scene as it stands; the error need only be part of the logged
// line.
struct BadCase {
    const char* object;
    const char* expectedError;

    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.object; }
};

class LoaderErrors : public Loader, public ::testing::WithParamInterface<BadCase> {};

TEST_P(LoaderErrors, ABadObjectIsReportedAndSkipped) {
    // Good comes first in the same list, so it shows that a failure beside it does no harm.
    std::string text = std::string(R"({"objects": [{"name": "Good"}, )") + GetParam().object + "]}";
    loader::ParsedScene parsed{"level.scene.json", json::parse(text)["objects"], {}};
    log::Capture cap;
    loader::buildScene(engine, parsed);
    EXPECT_NE(engine.find("Good"), nullptr);
    // One wrong field drops the whole object, so no half-filled Bad may be left behind.
    EXPECT_EQ(engine.find("Bad"), nullptr);
    // Must be an ASSERT, because the checks below index the first line. The message tests for an
    // empty list for the same reason.
    ASSERT_EQ(cap.lines().size(), 1u) << (cap.lines().empty() ? "" : cap.lines()[0]);
    EXPECT_NE(cap.lines()[0].find("ERROR level.scene.json: object 'Bad': "), std::string::npos)
        << cap.lines()[0];
    EXPECT_NE(cap.lines()[0].find(GetParam().expectedError), std::string::npos) << cap.lines()[0];
}

// Test names are made from the expected error, and GoogleTest needs them unique, so each case must
// expect a different text.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderErrors,
    ::testing::Values(
        BadCase{R"({"name": "Bad", "components": [{"type": "Nope"}]})", "unknown component 'Nope'"},
        BadCase{R"({"name": "Bad", "components": [{"type": "Mover", "sped": 1}]})",
                "field 'Mover.sped': no such field"},
        BadCase{R"({"name": "Bad", "components": [{"type": "Mover", "speed": "fast"}]})",
                "field 'Mover.speed': expected a number"},
        BadCase{R"({"name": "Bad", "components": [{"type": "Mover", "lives": 1.5}]})",
                "field 'Mover.lives': expected an integer"},
        BadCase{R"({"name": "Bad", "components": [{"type": "Mover", "tint": "red"}]})",
                "field 'Mover.tint': expected a colour"},
        BadCase{R"({"name": "Bad", "components": [{"type": "Mover", "effect": "No/Such"}]})",
                "no template at 'No/Such'"},
        BadCase{R"({"name": "Bad", "position": [1, "x"]})", "expected a number"},
        BadCase{R"({"name": "Bad", "colour": 1})", "unknown key 'colour'"},
        BadCase{R"({"name": "Bad", "prefab": "Missing/Thing"})", "no template at 'Missing/Thing'"}),
    [](const auto& info) { return test::caseName(info.param.expectedError); });

// Unlike a malformed value, a reference that finds nothing costs only that field: the object and
// its component are kept.
TEST_F(Loader, AMissingReferenceIsReportedAndLeftNull) {
    json scene = json::parse(
        R"({"objects": [{"name": "P", "components": [{"type": "Mover", "target": "Nowhere"}]}]})");
    loader::ParsedScene parsed{"s.scene.json", scene["objects"], {}};
    log::Capture cap;
    loader::buildScene(engine, parsed);
    EXPECT_TRUE(cap.contains("s.scene.json: object 'P': field 'target': no object at 'Nowhere'"));
    EXPECT_FALSE(engine.find("P")->component<Mover>()->target);
}

TEST_F(Loader, TiledMapPlacesPrefabsWithOverridesInWorldCoordinates) {
    std::string error;
    auto parsed = loader::parseSceneFile(ZOLBAR_SOURCE_DIR "/tests/fixtures/scenes/map.tmj", error);
    // Stops here on failure, since the result is dereferenced below, and prints the parser's
    // reason.
    ASSERT_TRUE(parsed) << error;
    log::Capture cap;
    EXPECT_EQ(loader::buildScene(engine, *parsed), 1);  // the object without a prefab
    EXPECT_TRUE(cap.contains("object 'Orphan (map object 3)': the map object names no prefab"));
    Object* base = engine.find("BaseCamera");  // from the map's base scene
    EXPECT_NE(base, nullptr);
    Object* spark = engine.find("FirstSpark");
    ASSERT_NE(spark, nullptr);
    // Map 10 × 10 tiles of 32 px: height 320; the rectangle (100, 200, 40, 20) is centred at
    // x 120, y-up 320 - 210 = 110.
    EXPECT_EQ(spark->transform.position(), (Vec3{120, 110, 60}));
    // Neither value is a default of Mover (speed starts at 380), so both must have come from the
    // loaded data.
    EXPECT_FLOAT_EQ(spark->component<Mover>()->speed, 12.5f);
    EXPECT_EQ(spark->component<Mover>()->offset, (Vec3{1, 2, 3}));
}

TEST_F(Loader, SceneLoadIsDeferredAndKeepsSurvivors) {
    // Each entry gives a name, a build index and a path. Scenes can then be asked for by name or
    // by index.
    engine.setBuildList({{"first", 0, ZOLBAR_SOURCE_DIR "/tests/fixtures/scenes/first.scene.json"},
                         {"second", 1, ZOLBAR_SOURCE_DIR "/tests/fixtures/scenes/second.scene.json"}});
    ASSERT_TRUE(engine.loadSceneNow("first"));
    EXPECT_EQ(engine.currentScene().buildIndex, 0);
    auto& keeper = engine.CreateObject("Keeper");
    engine.keepAcrossLoads(keeper);
    // A Ref turns false when its object is destroyed, which a plain pointer could not show.
    Ref<Object> old(engine.find("OnlyInFirst"));
    ASSERT_TRUE(old);
    // Asks by index, and the change waits for the end of the next frame, whereas loadSceneNow
    // above acted at once.
    engine.queueScene(1);
    EXPECT_TRUE(old);  // nothing happens before the end of the frame
    engine.frame(0.01f);
    EXPECT_FALSE(old);
    EXPECT_EQ(engine.currentScene().name, "second");
    EXPECT_NE(engine.find("OnlyInSecond"), nullptr);
    EXPECT_NE(engine.find("Keeper"), nullptr);

    log::Capture cap;
    EXPECT_FALSE(engine.loadSceneNow("nowhere"));
    EXPECT_EQ(cap.lines().size(), 1u);
    // The queued form has no result to return, so the surviving object is the evidence that the
    // load was refused.
    engine.queueScene("nowhere");
    engine.frame(0.01f);
    EXPECT_NE(engine.find("OnlyInSecond"), nullptr);  // a failed load leaves the scene alone
    // The list has indices 0 and 1, so 2 is the first one beyond it. A new capture on each pass
    // ties exactly one message to each index.
    for (int index : {2, -1}) {  // past the list's end, before its start
        log::Capture refused;
        engine.queueScene(index);
        engine.frame(0.01f);
        EXPECT_NE(engine.find("OnlyInSecond"), nullptr);
        ASSERT_EQ(refused.lines().size(), 1u);
        EXPECT_NE(refused.lines()[0].find("'" + std::to_string(index) + "'"), std::string::npos);
    }
}

}  // namespace
}  // namespace zb
