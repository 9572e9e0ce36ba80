// The level editor's side of the levels: the committed object types match the templates, and
// they offer what a designer overrides with the template's own values as defaults.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/colliders.hpp"
#include "platform/engine.hpp"
#include "platform/loader.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

using nlohmann::json;

const char* kObjectTypes = "assets/levels/objecttypes.json";

json readJson(const std::string& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

const json* typeNamed(const json& types, const std::string& name) {
    for (const json& t : types)
        if (t.value("name", "") == name) return &t;
    return nullptr;
}

json propertyOf(const json& type, const std::string& name) {
    for (const json& p : type["properties"])
        if (p["name"] == name) return p;
    return nullptr;
}

TEST(LevelEditor, CommittedObjectTypesMatchTheTemplates) {
    test::TempDir tmp;
    auto r = test::runZolbar({"object-types", tmp.file("types.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json fresh = readJson(tmp.file("types.json"));
    json committed = readJson(kObjectTypes);
    EXPECT_TRUE(fresh == committed)
        << kObjectTypes << " is stale (a prefab or a component's fields changed): regenerate it "
        << "with tools/levels/make_object_types.sh and commit it";
}

TEST(LevelEditor, ObjectTypesOfferEveryFieldWithTheTemplatesValue) {
    test::TempDir tmp;
    ASSERT_EQ(test::runZolbar({"object-types", tmp.file("types.json")}).exitCode, 0);
    json types = readJson(tmp.file("types.json"));
    const json* book = typeNamed(types, "Prefabs/Level/Book");
    ASSERT_NE(book, nullptr);
    // Set by the template (over the component's own), given by the component, an editor
    // colour, a structured value as the JSON text the loader reads back, the object's depth.
    EXPECT_EQ(propertyOf(*book, "SphereCollider.radius"),
              json({{"name", "SphereCollider.radius"}, {"type", "float"}, {"value", 28}}));
    EXPECT_EQ(propertyOf(*book, "SphereCollider.isTrigger")["value"], true);
    EXPECT_EQ(propertyOf(*book, "SpriteRenderer.sprite")["value"], "Sprites/Book");
    EXPECT_EQ(propertyOf(*book, "SpriteRenderer.color"),
              json({{"name", "SpriteRenderer.color"}, {"type", "color"}, {"value", "#ffffffff"}}));
    EXPECT_EQ(propertyOf(*book, "SpriteRenderer.pivot")["value"], "[0.5,0.5]");
    EXPECT_EQ(propertyOf(*book, "z")["type"], "float");
    // What the maps override: the level's top score, the ground's size.
    const json* scripts = typeNamed(types, "Prefabs/Level/MainScripts");
    ASSERT_NE(scripts, nullptr);
    EXPECT_EQ(propertyOf(*scripts, "Score.topScore")["type"], "int");
    const json* ground = typeNamed(types, "Prefabs/Level/GroundBody");
    ASSERT_NE(ground, nullptr);
    EXPECT_FALSE(propertyOf(*ground, "BoxCollider.size").is_null());
}

// A designer changes an object's type in the editor; an old "prefab" property still names the
// template that gets built, and the log says so.
TEST(LevelEditor, APrefabPropertyThatOverridesTheTypeIsReported) {
    test::TempDir tmp;
    std::string map = tmp.file("types.tmj");
    std::ofstream(map) << R"({"type": "map", "height": 16, "tileheight": 128, "layers": [
        {"type": "objectgroup", "objects": [
          {"id": 7, "type": "Prefabs/Level/Hala", "x": 0, "y": 1000, "point": true,
           "properties": [{"name": "prefab", "type": "string", "value": "Prefabs/Level/Book"}]},
          {"id": 8, "type": "Prefabs/Level/Book", "x": 90, "y": 1000, "point": true}]}]})";
    auto r = test::runZolbar({"--prefs", tmp.file("p.sqlite"), "--headless", "--frames", "1",
                              "--scene", map});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    int warnings = 0;
    for (const std::string& line : r.errLines()) warnings += line.starts_with("WARNING");
    EXPECT_EQ(warnings, 1) << r.err;
    EXPECT_NE(r.err.find(map + ": map object 7: its prefab property 'Prefabs/Level/Book' overrides "
                               "its type 'Prefabs/Level/Hala'"),
              std::string::npos)
        << r.err;
}

// A map's objects come out in the scene form, so that a map can also serve as a template: here
// the two objects of a small map become the children of one root, placed and overridden.
TEST(LevelEditor, AMapsObjectsBuildAsTheChildrenOfATemplate) {
    json map = json::parse(R"({"type": "map", "height": 16, "tileheight": 128, "layers": [
        {"type": "objectgroup", "objects": [
          {"id": 1, "type": "Prefabs/Level/GroundBody", "x": 0, "y": 1920, "width": 640, "height": 128,
           "properties": [{"name": "BoxCollider.size", "type": "string", "value": "[640, 128, 40]"}]},
          {"id": 2, "type": "Prefabs/Level/GroundBody", "x": 800, "y": 1848, "point": true,
           "properties": [{"name": "z", "type": "float", "value": 4}]}]}]})");
    std::string error;
    auto parsed = loader::parseTiledMap(map, "chunk.tmj", error);
    ASSERT_TRUE(parsed) << error;
    Engine engine;
    Object* root = loader::buildObject(
        engine, {{"name", "Chunk"}, {"children", parsed->objects}}, "chunk.tmj");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->transform.childCount(), 2u);
    Object& ground = root->transform.child(0)->object();
    EXPECT_EQ(ground.transform.localPosition, (Vec3{320, 64, 0}));
    EXPECT_EQ(ground.component<BoxCollider>()->size, (Vec3{640, 128, 40}));
    EXPECT_EQ(root->transform.child(1)->object().transform.localPosition, (Vec3{800, 200, 4}));
}

TEST(LevelEditor, ObjectTypesCommandNeedsAFile) {
    auto r = test::runZolbar({"object-types"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("the file to write"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zb
