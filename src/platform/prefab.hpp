// Object templates: a parsed object tree from a prefab file, instantiated by the engine.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace zb {

struct Prefab {
    std::string path;  // resource path, e.g. "PrefabEffects/Zal"
    std::shared_ptr<const nlohmann::json> tree;
    std::string file;  // where it was read from, for error messages

    explicit operator bool() const { return tree != nullptr; }
    std::string name() const;  // the root object's name
};

}  // namespace zb
