/*
 * Turns template files into the level editor's type list. makeObjectTypes finds and sorts the
 * template paths; for each, rootComponents folds the chain of base templates into one component
 * list, and propertiesOf loads that list into throwaway components to learn each field's editor
 * type and default. A single problems vector runs through these steps and trouble with one
 * template is added to it, so the remaining templates still get their entries.
 * runObjectTypesCommand prints those problems, writes the JSON and turns the outcome into an exit
 * status.
 */
#include "app/object_types.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>

#include "platform/engine.hpp"
#include "platform/field_description.hpp"
#include "platform/registry.hpp"
#include "platform/resources.hpp"

namespace zb::app {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kTemplateExt = ".prefab.json";
// Depth starts at 0, so at most nine files are read along one chain. The limit also ends a chain
// that loops, such as a template naming itself as its base.
constexpr int kMaxTemplateDepth = 8;

// The root's components as the template builds them: a base template's first, each entry of a
// type then overriding the n-th component of that type, as the loader does.
json rootComponents(const std::string& path, int depth, std::vector<std::string>& problems) {
    Prefab p = resources::loadPrefab(path, false);
    if (!p || !p.tree->is_object()) {
        problems.push_back(path + ": cannot read the template");
        return json::array();
    }
    const json& tree = *p.tree;
    json list = json::array();
    if (tree.contains("prefab") && tree["prefab"].is_string()) {
        if (depth >= kMaxTemplateDepth)
            problems.push_back(path + ": templates nest too deep");
        else
            list = rootComponents(tree["prefab"].get<std::string>(), depth + 1, problems);
    }
    // Counts restart in each file, so its entries are matched against the base's list from the
    // first component of a type on.
    std::map<std::string, size_t> seen;
    for (const json& c : tree.value("components", json::array())) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
        std::string type = c["type"].get<std::string>();
        size_t nth = seen[type]++;
        json* target = nullptr;
        // nth drops only on a matching type. With a base of A, B, A, the file's second A has nth
        // 1, passes the first A and lands on the third element; a third A finds no target and is
        // appended.
        for (json& existing : list)
            if (existing["type"] == type && nth-- == 0) {
                target = &existing;
                break;
            }
        // The merge is one level deep: keys the entry leaves out keep the base's value, while a
        // nested object is replaced whole.
        if (target) target->update(c);
        else list.push_back(c);
    }
    return list;
}

// Strings come out without JSON quotes, other values as their JSON text.
std::string dataText(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// A map property addresses the first component of a type, so only that one is offered.
json propertiesOf(Engine& engine, const std::string& path, const json& components,
                  std::vector<std::string>& problems) {
    std::vector<json> props;
    std::vector<std::string> done;
    for (const json& c : components) {
        std::string typeName = c["type"].get<std::string>();
        if (std::find(done.begin(), done.end(), typeName) != done.end()) continue;
        // Noted before the lookup, so an unknown type is reported once per template however often
        // it occurs.
        done.push_back(typeName);
        const ComponentType* type = ComponentRegistry::global().find(typeName);
        if (!type) {
            problems.push_back(path + ": unknown component '" + typeName + "'");
            continue;
        }
        // A fresh component per type: fields the template doesn't mention show the values a new
        // component starts with.
        std::unique_ptr<Component> probe = type->create();
        LoadContext ctx{engine, path, path, nullptr, {}};
        for (const auto& [key, value] : c.items()) {
            if (key == "type" || key == "enabled") continue;
            auto reader = type->fields.find(key);
            auto describer = type->describers.find(key);
            if (reader == type->fields.end() || describer == type->describers.end()) {
                problems.push_back(path + ": no field '" + typeName + "." + key + "'");
                continue;
            }
            // Members that keep what the data named read it into the probe; the others (object
            // and template paths) show the data's own text below.
            if (!describer->second(*probe).exact) continue;
            try {
                reader->second(*probe, value, ctx);
            } catch (const LoadError& e) {
                // The field is still offered below, with whatever the probe holds after the failed
                // read.
                problems.push_back(path + ": " + typeName + "." + key + ": " + e.what());
            }
        }
        // Goes over the described fields rather than the data's keys, and describes them again now
        // that the probe holds the template's values.
        for (const auto& [field, describe] : type->describers) {
            FieldShape shape = describe(*probe);
            json value = shape.value;
            if (!shape.exact) value = c.contains(field) ? dataText(c[field]) : "";
            props.push_back({{"name", typeName + "." + field},
                             {"type", shape.editorType},
                             {"value", value}});
        }
    }
    props.push_back({{"name", "z"}, {"type", "float"}, {"value", 0}});
    std::sort(props.begin(), props.end(),
              [](const json& a, const json& b) { return a["name"] < b["name"]; });
    return props;
}

// A steady colour per type, so that kinds of objects tell apart on the canvas.
std::string colourOf(const std::string& name) {
    // 32-bit FNV-1a; the unsigned multiplication wraps, so a name gives the same colour on every
    // machine.
    uint32_t h = 2166136261u;
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    // Maps a hash byte from 0-255 onto 0x50-0xf0, keeping clear of very dark and full-bright
    // channels: 0 gives 0x50, 128 gives 0xa0, 255 gives 0xf0.
    auto channel = [&](int shift) { return 0x50 + static_cast<int>((h >> shift) & 0xff) * 0xa0 / 0xff; };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#ff%02x%02x%02x", channel(0), channel(8), channel(16));
    return buf;
}

}  // namespace

json makeObjectTypes(std::vector<std::string>& problems) {
    fs::path dir = fs::path(resources::root()) / "Resources";
    std::vector<std::string> paths;
    std::error_code ec;
    // A missing folder or a failed step sets ec and ends the walk; the paths found until then are
    // still used.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        std::string file = it->path().filename().string();
        if (!it->is_regular_file() || !file.ends_with(kTemplateExt)) continue;
        std::string rel = fs::relative(it->path(), dir).generic_string();
        // "enemies/bat.prefab.json" becomes "enemies/bat", with forward slashes on every platform.
        paths.push_back(rel.substr(0, rel.size() - std::string(kTemplateExt).size()));
    }
    if (ec) problems.push_back(dir.string() + ": " + ec.message());
    // Directory order is unspecified; sorting keeps the written file stable between runs.
    std::sort(paths.begin(), paths.end());

    Engine engine;
    json types = json::array();
    for (const std::string& path : paths) {
        // An unreadable template yields an empty list, so its type still appears, with "z" alone.
        json components = rootComponents(path, 0, problems);
        types.push_back({{"name", path},
                         {"color", colourOf(path)},
                         {"properties", propertiesOf(engine, path, components, problems)}});
    }
    return types;
}

int runObjectTypesCommand(const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err) {
    if (args.size() != 1) {
        err << "zolbar: object-types needs one argument, the file to write\n";
        return 2;
    }
    std::vector<std::string> problems;
    json types = makeObjectTypes(problems);
    for (const std::string& p : problems) err << "zolbar: object-types: " << p << "\n";
    std::ofstream file(args[0], std::ios::trunc);
    file << types.dump(1) << "\n";
    // One check covers opening, writing and flushing, since a stream that has failed stays failed.
    if (!file.flush()) {
        err << "zolbar: cannot write '" << args[0] << "'\n";
        return 1;
    }
    out << "wrote " << types.size() << " object types to " << args[0] << "\n";
    // Problems give status 1 even though the file has been written.
    return problems.empty() ? 0 : 1;
}

}  // namespace zb::app
