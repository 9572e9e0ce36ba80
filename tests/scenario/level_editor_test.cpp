// The level editor's side of the levels: the committed object types match the templates, and
// they offer what a designer overrides with the template's own values as defaults.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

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

TEST(LevelEditor, ObjectTypesCommandNeedsAFile) {
    auto r = test::runZolbar({"object-types"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("the file to write"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zb
