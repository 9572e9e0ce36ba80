/*
 * Builds live objects from JSON scene files, Tiled maps, templates and single descriptions.
 * Parsing gives a ParsedScene, a plain list of descriptions with their sources and known problems;
 * buildScene() then builds each one through buildChecked() and buildTree(), which call each other
 * down the children. Work queued in a context's deferred list runs only once the objects it may
 * refer to exist. runOnCreate() comes last, outside the BuildScope, when fields and references are
 * in place. While building, an error normally costs one object and its children, not the whole
 * scene.
 */
#include "platform/loader.hpp"

#include <filesystem>
#include <map>
#include <set>

#include "platform/json_depth.hpp"
#include "platform/log.hpp"
#include "platform/registry.hpp"
#include "platform/resources.hpp"

namespace zb {

// Empty without a tree; a tree with no name gives the same default that buildTree() uses.
std::string Prefab::name() const {
    if (!tree) return {};
    return tree->value("name", std::string("GameObject"));
}

// Looks under the context's own root before the whole engine, so each copy of a template finds its
// own child. With root "Door", both "Door/Handle" and "Handle" find the child Handle. The slash in
// the prefix test keeps "Doorway/Handle" from being read as a path below "Door".
Object* resolveReference(LoadContext& ctx, const std::string& path) {
    if (ctx.root) {
        const std::string& rootName = ctx.root->name;
        if (path == rootName) return ctx.root;
        if (path.rfind(rootName + "/", 0) == 0)
            if (Transform* t = ctx.root->transform.find(path.substr(rootName.size() + 1)))
                return &t->object();
        if (Transform* t = ctx.root->transform.find(path)) return &t->object();
    }
    return ctx.engine.find(path);
}

Prefab loadPrefabField(FieldContext& fc, const std::string& path) {
    Prefab p = resources::loadPrefab(path, false);
    if (!p) fc.fail("no template at '" + path + "'");
    return p;
}

void readVec2(const nlohmann::json& v, Vec2& out, FieldContext& fc) {
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
        out = {v[0].get<float>(), v[1].get<float>()};
    else if (v.is_object() && v.contains("x") && v.contains("y"))
        out = {v["x"].get<float>(), v["y"].get<float>()};
    else
        fc.fail("expected [x, y], got " + v.dump());
}

// Two numbers leave z at 0. In the object form a missing axis becomes 0 and does not keep the old
// value: {"y": 2} gives (0, 2, 0).
void readVec3(const nlohmann::json& v, Vec3& out, FieldContext& fc) {
    auto num = [&](const nlohmann::json& n) {
        if (!n.is_number()) fc.fail("expected a number, got " + n.dump());
        return n.get<float>();
    };
    if (v.is_array() && (v.size() == 2 || v.size() == 3))
        out = {num(v[0]), num(v[1]), v.size() == 3 ? num(v[2]) : 0.0f};
    else if (v.is_object())
        out = {num(v.value("x", nlohmann::json(0))), num(v.value("y", nlohmann::json(0))),
               num(v.value("z", nlohmann::json(0)))};
    else
        fc.fail("expected [x, y, z], got " + v.dump());
}

// The # is optional and alpha defaults to 1: "#ff8000" gives about (1, 0.5, 0, 1). Numbers in a
// list are taken as they are, without scaling or clamping.
void readColor(const nlohmann::json& v, Color& out, FieldContext& fc) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        // The digits are checked first because stoi() stops quietly at a bad character and would
        // read "1g" as 1.
        if ((s.size() == 6 || s.size() == 8) &&
            s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
            auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
            out = {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.0f};
            return;
        }
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        bool numbers = std::all_of(v.begin(), v.end(), [](const auto& n) { return n.is_number(); });
        if (numbers) {
            out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                   v.size() == 4 ? v[3].get<float>() : 1.0f};
            return;
        }
    }
    fc.fail("expected a colour \"#rrggbb\" or [r, g, b, a], got " + v.dump());
}

void readRect(const nlohmann::json& v, Rect& out, FieldContext& fc) {
    if (v.is_array() && v.size() == 4 &&
        std::all_of(v.begin(), v.end(), [](const auto& n) { return n.is_number(); })) {
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
        return;
    }
    fc.fail("expected [x, y, width, height], got " + v.dump());
}

namespace loader {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A count and not a flag, so the end of an inner build leaves isBuilding() true for the outer one.
thread_local int buildDepth = 0;

struct BuildScope {
    BuildScope() { ++buildDepth; }
    ~BuildScope() { --buildDepth; }
};

// Objects, templates and map groups are built recursively; a file nesting deeper than any real
// scene would otherwise run the stack out.
constexpr int kMaxNesting = 64;
// Counts live recursion, which a file's own JSON depth does not show: a template that names itself
// is shallow text but would recurse without end.
thread_local int nesting = 0;
// Fails the whole outermost object, not just the innermost child.
struct NestingError : LoadError {
    using LoadError::LoadError;
};
struct NestingScope {
    NestingScope() {
        if (++nesting > kMaxNesting) {
            // A constructor that throws gets no destructor call, so the count is put back by hand.
            // Level 64 passes and level 65 throws.
            --nesting;
            throw NestingError("objects nest deeper than " + std::to_string(kMaxNesting) + " levels");
        }
    }
    ~NestingScope() { --nesting; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
};

// A member as text for a message or a label, whatever the file put there.
std::string textOr(const json& d, const char* key, const std::string& fallback) {
    if (!d.is_object()) return fallback;
    auto it = d.find(key);
    return it != d.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// buildTree() refuses an object with a key outside this set, so a new object setting must be added
// here too.
const std::set<std::string, std::less<>> kObjectKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale",
    "prefab", "components", "children", "dontDestroyOnLoad"};

// An absent key keeps the fallback, which is how a template's placement survives. A key that is
// present replaces all three axes: {"x": 5} over (1, 2, 3) gives (5, 0, 0). For scale alone a
// single number serves all axes.
Vec3 readVec3Key(const json& d, const char* key, Vec3 fallback, LoadContext& ctx) {
    if (!d.contains(key)) return fallback;
    FieldContext fc(ctx, key);
    Vec3 v;
    if (std::string(key) == "scale" && d[key].is_number()) {
        float s = d[key].get<float>();
        return {s, s, s};
    }
    readVec3(d[key], v, fc);
    return v;
}

void applyComponents(Object& o, const json& list, LoadContext& ctx) {
    if (!list.is_array()) throw LoadError("'components' must be a list");
    std::map<std::string, size_t> seen;
    for (const json& cd : list) {
        if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string())
            throw LoadError("a component needs a \"type\"");
        std::string typeName = cd["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::global().find(typeName);
        if (!type) throw LoadError("unknown component '" + typeName + "'");
        // The n-th entry of a type overrides the n-th component of that type the object
        // already has (from its template); entries beyond those add components.
        size_t nth = seen[typeName]++;
        Component* c = nullptr;
        // Only components of the right type count nth down. For the second entry nth is 1: the
        // first match lowers it to 0 and the second match is taken. Components attached by earlier
        // entries count as well, so two entries on a bare object make two components.
        for (const auto& existing : o.components())
            if (existing->type() == type && nth-- == 0) {
                c = existing.get();
                break;
            }
        if (!c) c = &o.attach(type->create());
        for (const auto& [key, value] : cd.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (!value.is_boolean()) throw LoadError(typeName + ".enabled: expected true or false");
                c->enabled = value.get<bool>();
                continue;
            }
            auto f = type->fields.find(key);
            if (f == type->fields.end())
                throw LoadError("field '" + typeName + "." + key + "': no such field");
            // Only a LoadError gets the field's name added; a json exception goes up unchanged and
            // is reported with the object alone.
            try {
                f->second(*c, value, ctx);
            } catch (const LoadError& e) {
                throw LoadError("field '" + typeName + "." + key + "': " + e.what());
            }
        }
    }
}

Object* buildTree(Engine& engine, const json& d, Object* parent, LoadContext& ctx);

// Builds d under parent; a bad object is destroyed, reported, and yields null.
Object* buildChecked(Engine& engine, const json& d, Object* parent, LoadContext& ctx) {
    // Remembers how much deferred work was queued before this object. On failure the list is cut
    // back to this length, because the later entries may refer to objects just destroyed: with 3
    // queued before and 5 at the failure, the last 2 go.
    size_t deferredMark = ctx.deferred.size();
    std::string savedObject = ctx.object;
    std::string name = textOr(d, "name", "?");
    ctx.object = parent ? parent->path() + "/" + name : name;
    // Keep a runaway path readable in the one line that reports it.
    if (ctx.object.size() > 160) ctx.object = "…" + ctx.object.substr(ctx.object.size() - 150);
    Object* built = nullptr;
    try {
        built = buildTree(engine, d, parent, ctx);
    } catch (const NestingError&) {
        // The scopes of failed levels have already closed, so a count above 0 means an enclosing
        // buildTree() is still running. Rethrowing lets each of those destroy its own object; the
        // outermost call, at 0, logs once. This handler must stay before the LoadError one, which
        // would catch it as its base.
        if (nesting > 0) {
            ctx.object = savedObject;
            throw;
        }
        log::error("{}: object '{}': objects nest deeper than {} levels", ctx.file, ctx.object,
                   kMaxNesting);
        ctx.deferred.resize(deferredMark);
        built = nullptr;
    } catch (const LoadError& e) {
        log::error("{}: object '{}': {}", ctx.file, ctx.object, e.what());
        ctx.deferred.resize(deferredMark);
        built = nullptr;
    } catch (const json::exception& e) {
        log::error("{}: object '{}': {}", ctx.file, ctx.object, e.what());
        ctx.deferred.resize(deferredMark);
        built = nullptr;
    }
    ctx.object = savedObject;
    return built;
}

// Settings are applied on top of the template, if one is named, so the scene's values win. An
// exception leaves through Cleanup, which destroys the half-built object.
Object* buildTree(Engine& engine, const json& d, Object* parent, LoadContext& ctx) {
    NestingScope nested;
    if (!d.is_object()) throw LoadError("an object must be a JSON object");
    for (const auto& [key, value] : d.items())
        if (!kObjectKeys.contains(key)) throw LoadError("unknown key '" + key + "'");

    Object* o = nullptr;
    struct Cleanup {
        Engine& engine;
        // A reference to the pointer, because o is still null when cleanup is made and is set
        // further down.
        Object*& o;
        bool armed = true;
        ~Cleanup() {
            if (armed && o) engine.destroy(o);
        }
    } cleanup{engine, o};

    if (d.contains("prefab")) {
        if (!d["prefab"].is_string()) throw LoadError("'prefab' must be a resource path");
        Prefab p = resources::loadPrefab(d["prefab"].get<std::string>(), false);
        if (!p) throw LoadError("no template at '" + d["prefab"].get<std::string>() + "'");
        // The template gets its own context, so its references start from its own root and errors
        // in its children name its file.
        LoadContext inner{engine, p.file, ctx.object, nullptr, {}};
        // Called directly and not through buildChecked(), so a template that fails at its top
        // level also fails the object that uses it.
        o = buildTree(engine, *p.tree, parent, inner);
        inner.root = o;
        // Runs before the name is overridden, because resolveReference() compares paths with the
        // root's name: a template "Door" placed as "Exit" still finds its own "Door/Handle". An
        // error here fails the object.
        for (auto& fn : inner.deferred) fn(inner);
        if (d.contains("name")) o->name = d["name"].get<std::string>();
    } else {
        o = &engine.CreateObject(d.value("name", std::string("GameObject")), parent);
    }
    if (d.contains("tag")) o->tag = d["tag"].get<std::string>();
    if (d.contains("layer")) o->layer = d["layer"].get<int>();
    o->transform.localPosition = readVec3Key(d, "position", o->transform.localPosition, ctx);
    if (d.contains("rotation")) {
        if (d["rotation"].is_number()) {
            // A plain number is the z angle, with x and y at zero.
            o->transform.localRotation = Quat::fromAngles(0, 0, d["rotation"].get<float>());
        } else {
            o->transform.localRotation = Quat::fromAngles(readVec3Key(d, "rotation", {}, ctx));
        }
    }
    o->transform.localScale = readVec3Key(d, "scale", o->transform.localScale, ctx);
    if (d.contains("components")) applyComponents(*o, d["components"], ctx);
    if (d.contains("children")) {
        if (!d["children"].is_array()) throw LoadError("'children' must be a list");
        // The result is ignored: a bad child is logged and left out while its parent and siblings
        // stand. Only nesting that is too deep passes through and fails the parent.
        for (const json& cd : d["children"]) buildChecked(engine, cd, o, ctx);
    }
    if (d.contains("active")) {
        if (!d["active"].is_boolean()) throw LoadError("'active' must be true or false");
        o->setLive(d["active"].get<bool>());
    }
    if (d.value("dontDestroyOnLoad", false)) engine.keepAcrossLoads(*o);
    // Steps that can throw belong above this line; after it a failure would leave the object
    // behind.
    cleanup.armed = false;
    return o;
}

// Each entry is tried on its own, so one bad reference is logged and the rest still resolve. The
// object stays. Entries must not add to ctx.deferred, which would disturb the loop.
void resolveDeferred(LoadContext& ctx) {
    for (auto& fn : ctx.deferred) {
        try {
            fn(ctx);
        } catch (const LoadError& e) {
            log::error("{}: {}", ctx.file, e.what());
        } catch (const json::exception& e) {
            log::error("{}: {}", ctx.file, e.what());
        }
    }
    ctx.deferred.clear();
}

}  // namespace

// The argument is not looked at: the answer is true for any object while a build runs on this
// thread.
bool isBuilding(const Object&) { return buildDepth > 0; }

std::string sceneNameOfFile(const std::string& file) {
    std::string name = fs::path(file).filename().string();
    // The longest ending comes first, or "cave.scene.json" would become "cave.scene". A file named
    // only ".json" keeps its name, since the result may not be empty.
    for (const char* ext : {".scene.json", ".tmj", ".json"})
        if (name.size() > strlen(ext) && name.ends_with(ext)) return name.substr(0, name.size() - strlen(ext));
    return name;
}

std::optional<ParsedScene> parseSceneFile(const std::string& file, std::string& error) {
    auto read = resources::readFile(file);
    if (!read.bytes) {
        error = file + ": " + read.error;
        return std::nullopt;
    }
    const std::string& text = *read.bytes;
    if (std::string deep = jsonDepthError(text); !deep.empty()) {
        error = file + ": " + deep;
        return std::nullopt;
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        error = file + ": not valid JSON: " + e.what();
        return std::nullopt;
    }
    // The extension alone decides between the two formats.
    if (file.ends_with(".tmj")) {
        // A map of the right shape with values of the wrong type stops here, named.
        try {
            return parseTiledMap(doc, file, error);
        } catch (const json::exception& e) {
            error = file + ": not a readable Tiled map: " + e.what();
        } catch (const LoadError& e) {
            error = file + ": " + e.what();
        }
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error = file + ": a scene file needs an \"objects\" list";
        return std::nullopt;
    }
    ParsedScene scene;
    scene.file = file;
    scene.objects = doc["objects"];
    // One source for each object. Origins and problems stay empty here, which is why buildScene()
    // checks each index against their sizes.
    scene.sources.assign(scene.objects.size(), file);
    return scene;
}

namespace {

json tiledPropertyValue(const json& prop) {
    const json& v = prop.at("value");
    std::string type = prop.value("type", std::string("string"));
    if (type == "color" && v.is_string()) {
        // Tiled writes "#AARRGGBB"; our colours are "#RRGGBBAA".
        std::string s = v.get<std::string>();
        // Nine characters means alpha is present: "#80FF0000" becomes "#FF000080". Shorter colours
        // pass unchanged.
        if (s.size() == 9) return "#" + s.substr(3) + s.substr(1, 2);
        return v;
    }
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // Text that looks like a list or object is parsed, so "[1, 2]" reaches a field as a JSON
        // list. If it does not parse, it stays a string.
        if (!s.empty() && (s[0] == '[' || s[0] == '{')) {
            try {
                return json::parse(s);
            } catch (const json::parse_error&) {
            }
        }
    }
    return v;
}

void collectTiledObjects(const json& layers, float mapHeight, const std::string& file,
                         ParsedScene& scene) {
    // Layer groups recurse too. Too deep a group throws a LoadError, which parseSceneFile() turns
    // into an error for the whole map.
    NestingScope nested;
    if (!layers.is_array()) throw LoadError("'layers' must be a list");
    for (const json& layer : layers) {
        if (!layer.is_object()) throw LoadError("a layer must be a JSON object");
        std::string type = layer.value("type", std::string());
        if (type == "group") collectTiledObjects(layer.value("layers", json::array()), mapHeight, file, scene);
        if (type != "objectgroup" || !layer.value("visible", true)) continue;
        float ox = layer.value("offsetx", 0.0f), oy = layer.value("offsety", 0.0f);
        for (const json& obj : layer.value("objects", json::array())) {
            json d = json::object();
            std::string problem;
            // Either key may hold the type; "class" wins when both are there.
            const std::string typed = obj.value("class", obj.value("type", std::string()));
            std::string prefab = typed;
            json components = json::array();
            // Gathers properties by the part before the first dot, so "Door.speed" and
            // "Door.locked" share one entry. The reference is valid only until the next entry is
            // added, so use it at once.
            auto componentFor = [&](const std::string& typeName) -> json& {
                for (json& c : components)
                    if (c["type"] == typeName) return c;
                components.push_back({{"type", typeName}});
                return components.back();
            };
            float z = 0;
            for (const json& prop : obj.value("properties", json::array())) {
                std::string name = prop.value("name", std::string());
                json value = tiledPropertyValue(prop);
                if (name == "prefab") prefab = value.is_string() ? value.get<std::string>() : "";
                else if (name == "z" && value.is_number()) z = value.get<float>();
                else if (name == "tag" || name == "name" || name == "active" || name == "layer" || name == "scale")
                    d[name] = value;
                else if (auto dot = name.find('.'); dot != std::string::npos)
                    componentFor(name.substr(0, dot))[name.substr(dot + 1)] = value;
                else
                    problem = "property '" + name + "' is neither Component.field nor an object setting";
            }
            // The editor shows the type; a "prefab" property left over from before it was
            // changed would silently build something else.
            if (!typed.empty() && prefab != typed)
                log::warning("{}: map object {}: its prefab property '{}' overrides its type '{}'",
                             file, obj.value("id", json(0)).dump(), prefab, typed);
            std::string objName = obj.value("name", std::string());
            // A "name" property takes precedence over the object's own name.
            if (!objName.empty() && !d.contains("name")) d["name"] = objName;
            float w = obj.value("width", 0.0f), h = obj.value("height", 0.0f);
            float x = obj.value("x", 0.0f) + ox, y = obj.value("y", 0.0f) + oy;
            // Tiled is y-down with rectangles anchored top-left (tiles bottom-left);
            // the world is y-up with objects placed at their centre.
            float cx = x + w / 2;
            // On a map 640 high, a rectangle at y 100 with height 40 gets its centre at 640 - 120
            // = 520; a tile with the same numbers gets 640 - 80 = 560.
            float cy = obj.contains("gid") ? mapHeight - (y - h / 2) : mapHeight - (y + h / 2);
            d["position"] = {cx, cy, z};
            // Flipping the y axis reverses the sense of turning, hence the minus.
            if (float r = obj.value("rotation", 0.0f); r != 0) d["rotation"] = -r;
            if (!prefab.empty()) d["prefab"] = prefab;
            if (!components.empty()) d["components"] = components;
            // Replaces any earlier problem, as each object carries only one.
            if (prefab.empty()) problem = "the map object names no prefab";
            // The four lists share this index. Objects from a base scene may have come without
            // origins or problems, so resizing pads those with empty strings to keep the lists in
            // step.
            size_t index = scene.objects.size();
            scene.objects.push_back(d);
            scene.sources.resize(index + 1, file);
            scene.origins.resize(index + 1);
            scene.problems.resize(index + 1);
            // The id as written: a number past int's range must not be converted to one.
            const json id = obj.value("id", json(0));
            scene.origins[index] = "map object " + (id.is_string() ? id.get<std::string>() : id.dump());
            // An object with a problem stays in the list, so that buildScene() can report and
            // count it.
            scene.problems[index] = problem;
        }
    }
}

}  // namespace

std::optional<ParsedScene> parseTiledMap(const json& map, const std::string& file,
                                         std::string& error) {
    if (!map.is_object() || map.value("type", std::string()) != "map") {
        error = file + ": not a Tiled map";
        return std::nullopt;
    }
    ParsedScene scene;
    scene.file = file;
    for (const json& prop : map.value("properties", json::array())) {
        if (prop.value("name", std::string()) != "scene") continue;
        std::string base = prop.value("value", std::string());
        // The property may be a file or a bare name: "harbor" becomes "scenes/harbor.scene.json"
        // when no file "harbor" exists.
        std::string baseFile = resources::fileExists(base) ? base : "scenes/" + base + ".scene.json";
        auto parsed = parseSceneFile(baseFile, error);
        if (!parsed) {
            error = file + ": its base scene '" + base + "' cannot load: " + error;
            return std::nullopt;
        }
        // The base scene's objects come first and keep their own sources, so their errors name the
        // base file. This assigns and does not append, so a later "scene" property replaces an
        // earlier one.
        scene.objects = parsed->objects;
        scene.sources = parsed->sources;
        scene.origins = parsed->origins;
        scene.problems = parsed->problems;
    }
    // Rows times tile height: 20 rows of 32 give 640, the height from which y is flipped.
    float mapHeight = map.value("height", 0.0f) * map.value("tileheight", 0.0f);
    collectTiledObjects(map.value("layers", json::array()), mapHeight, file, scene);
    return scene;
}

// Returns how many top-level objects failed. Bad children are logged but not counted.
int buildScene(Engine& engine, const ParsedScene& scene) {
    std::vector<Object*> built;
    int bad = 0;
    std::vector<LoadContext> contexts;
    {
        BuildScope building;
        for (size_t i = 0; i < scene.objects.size(); ++i) {
            const json& d = scene.objects[i];
            const std::string& source = i < scene.sources.size() ? scene.sources[i] : scene.file;
            LoadContext ctx{engine, source, "", nullptr, {}};
            if (i < scene.problems.size() && !scene.problems[i].empty()) {
                std::string label = textOr(d, "name", textOr(d, "prefab", "?"));
                if (i < scene.origins.size() && !scene.origins[i].empty())
                    label += " (" + scene.origins[i] + ")";
                log::error("{}: object '{}': {}", source, label, scene.problems[i]);
                ++bad;
                continue;
            }
            Object* o = buildChecked(engine, d, nullptr, ctx);
            if (!o) {
                ++bad;
                continue;
            }
            // built and contexts grow together, so index i means the same object in both when
            // references are resolved.
            built.push_back(o);
            contexts.push_back(std::move(ctx));
        }
        // References may point at any object of the scene, so resolve once all exist.
        for (size_t i = 0; i < contexts.size(); ++i) {
            contexts[i].root = built[i];
            resolveDeferred(contexts[i]);
        }
    }
    for (Object* o : built)
        if (!o->isDestroyed()) engine.runOnCreate(*o);
    return bad;
}

// The prefab must have a tree, as it is dereferenced without a test. Returns null when the build
// fails, after buildChecked() has logged why.
Object* instantiate(Engine& engine, const Prefab& prefab, Vec3 position, Quat rotation,
                        Object* parent) {
    Object* o = nullptr;
    {
        BuildScope building;
        LoadContext ctx{engine, prefab.file, "", nullptr, {}};
        o = buildChecked(engine, *prefab.tree, parent, ctx);
        if (!o) return nullptr;
        o->name += "(Clone)";
        // Replaces the template's own position and rotation, while its scale stays. It happens
        // before runOnCreate(), so components start in their final place.
        o->transform.setPosition(position);
        o->transform.setRotation(rotation);
        ctx.root = o;
        resolveDeferred(ctx);
    }
    engine.runOnCreate(*o);
    return o;
}

// Like instantiate(), but the name and placement come from the description itself.
Object* buildObject(Engine& engine, const json& desc, const std::string& file,
                        Object* parent) {
    Object* o = nullptr;
    {
        BuildScope building;
        LoadContext ctx{engine, file, "", nullptr, {}};
        o = buildChecked(engine, desc, parent, ctx);
        if (!o) return nullptr;
        ctx.root = o;
        resolveDeferred(ctx);
    }
    engine.runOnCreate(*o);
    return o;
}

// An entry's place in the list is its build index. On failure the result is empty and error is
// set; on success error is left untouched.
std::vector<SceneInfo> loadBuildList(const std::string& file, std::string& error) {
    std::vector<SceneInfo> out;
    auto read = resources::readFile(file);
    if (!read.bytes) {
        error = file + ": the build list " + read.error;
        return out;
    }
    const auto& text = read.bytes;
    try {
        json doc = json::parse(*text);
        int index = 0;
        for (const json& entry : doc.at("scenes")) {
            // null keeps a build index free for a scene not made yet (a later story level).
            if (entry.is_null()) {
                // The empty name and file mark the gap: with null second in a list of three, the
                // third scene still gets index 2.
                out.push_back({"", index++, ""});
                continue;
            }
            std::string f = entry.get<std::string>();
            out.push_back({sceneNameOfFile(f), index++, resources::resolve(f)});
        }
    } catch (const json::exception& e) {
        error = file + ": " + e.what();
        // Drops the entries read before the bad one, so a caller does not get half a list.
        out.clear();
    }
    return out;
}

}  // namespace loader
}  // namespace zb
