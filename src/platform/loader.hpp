// Scene, prefab and Tiled map files → objects.
//
// A scene file is {"objects": [object...]}; an object is
//   {"name": "Player", "tag": "Player", "layer": 0, "active": true,
//    "position": [x, y, z], "rotation": [ex, ey, ez] or ez, "scale": [x, y, z] or s,
//    "prefab": "Resource/Path",           (build from a template, then apply what follows)
//    "components": [{"type": "PlayerController", "speed": 380, "target": "GUI/Jump"}],
//    "children": [object...]}
// A prefab file holds one object. A Tiled map (.tmj) names a base scene in its map property
// "scene"; each map object names a prefab (property "prefab", or its class) and overrides
// fields with properties "Component.field"; "z", "tag", "name", "active" set the object.
// Errors name the file, the object and the field; a bad object is reported and skipped.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/prefab.hpp"

namespace zb::loader {

struct ParsedScene {
    std::string file;
    nlohmann::json objects = nlohmann::json::array();
    // Where each root object came from (the base scene or the map), for error messages.
    std::vector<std::string> sources;
    // Per root object (missing entries are empty): the map object it was made from ("map
    // object 7"), and why it cannot be built; such an object is reported and skipped. The
    // objects themselves stay in the scene form, so a map's objects can also be built as the
    // children of a template.
    std::vector<std::string> origins = {};
    std::vector<std::string> problems = {};
};

std::optional<ParsedScene> parseSceneFile(const std::string& file, std::string& error);
// Tiled JSON → the scene form above.
std::optional<ParsedScene> parseTiledMap(const nlohmann::json& map, const std::string& file,
                                         std::string& error);
// Builds every object, resolves references, then wakes the objects. Returns the bad objects.
int buildScene(Engine& engine, const ParsedScene& scene);
Object* instantiate(Engine& engine, const Prefab& prefab, Vec3 position, Quat rotation,
                        Object* parent);
// Builds one object description (for tests and tools); null if it was bad.
Object* buildObject(Engine& engine, const nlohmann::json& desc, const std::string& file,
                        Object* parent = nullptr);

bool isBuilding(const Object& o);
std::string sceneNameOfFile(const std::string& file);
// assets/scenes/build.json: {"scenes": ["scenes/MainScreen.scene.json", "levels/Level1.tmj"...]}
std::vector<SceneInfo> loadBuildList(const std::string& file, std::string& error);

}  // namespace zb::loader
