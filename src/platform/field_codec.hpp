// Reading editor field values from data files (scenes, prefabs, Tiled properties) into members.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/prefab.hpp"

namespace zb {

// A data error; the loader reports it with the file and object and skips that object.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LoadContext {
    Engine& engine;
    std::string file;
    std::string object;        // path of the object being read
    GameObject* root = nullptr;  // the tree being built: references resolve inside it first
    // Object references resolve after the whole tree exists. They take the context again
    // because it may have moved since they were queued.
    std::vector<std::function<void(LoadContext&)>> deferred;
};

struct FieldContext {
    FieldContext(LoadContext& c, std::string f) : load(c), field(std::move(f)) {}
    LoadContext& load;
    std::string field;
    [[noreturn]] void fail(const std::string& what) const { throw LoadError(what); }
};

// Finds an object by path for a reference field: inside the tree being loaded, then anywhere.
GameObject* resolveReference(LoadContext& ctx, const std::string& path);
Prefab loadPrefabField(FieldContext& fc, const std::string& path);

template <class M, class = void>
struct FieldCodec {
    static void read(const nlohmann::json& v, M& out, FieldContext& fc) {
        try {
            out = v.get<M>();
        } catch (const nlohmann::json::exception&) {
            fc.fail("expected " + std::string(typeid(M).name()) + ", got " + v.dump());
        }
    }
};

template <>
struct FieldCodec<bool> {
    static void read(const nlohmann::json& v, bool& out, FieldContext& fc) {
        if (!v.is_boolean()) fc.fail("expected true or false, got " + v.dump());
        out = v.get<bool>();
    }
};

template <>
struct FieldCodec<int> {
    static void read(const nlohmann::json& v, int& out, FieldContext& fc) {
        if (!v.is_number_integer()) fc.fail("expected an integer, got " + v.dump());
        out = v.get<int>();
    }
};

template <>
struct FieldCodec<float> {
    static void read(const nlohmann::json& v, float& out, FieldContext& fc) {
        if (!v.is_number()) fc.fail("expected a number, got " + v.dump());
        out = v.get<float>();
    }
};

template <>
struct FieldCodec<std::string> {
    static void read(const nlohmann::json& v, std::string& out, FieldContext& fc) {
        if (!v.is_string()) fc.fail("expected a string, got " + v.dump());
        out = v.get<std::string>();
    }
};

void readVec2(const nlohmann::json& v, Vec2& out, FieldContext& fc);
void readVec3(const nlohmann::json& v, Vec3& out, FieldContext& fc);
void readColor(const nlohmann::json& v, Color& out, FieldContext& fc);
void readRect(const nlohmann::json& v, Rect& out, FieldContext& fc);

template <>
struct FieldCodec<Vec2> {
    static void read(const nlohmann::json& v, Vec2& o, FieldContext& fc) { readVec2(v, o, fc); }
};
template <>
struct FieldCodec<Vec3> {
    static void read(const nlohmann::json& v, Vec3& o, FieldContext& fc) { readVec3(v, o, fc); }
};
template <>
struct FieldCodec<Color> {
    static void read(const nlohmann::json& v, Color& o, FieldContext& fc) { readColor(v, o, fc); }
};
template <>
struct FieldCodec<Rect> {
    static void read(const nlohmann::json& v, Rect& o, FieldContext& fc) { readRect(v, o, fc); }
};

template <>
struct FieldCodec<Prefab> {
    static void read(const nlohmann::json& v, Prefab& out, FieldContext& fc) {
        if (v.is_null()) {
            out = {};
            return;
        }
        if (!v.is_string()) fc.fail("expected a resource path, got " + v.dump());
        out = loadPrefabField(fc, v.get<std::string>());
    }
};

// A reference to an object by path ("GUI/JumpButton"), or to a component on it.
template <class T>
struct FieldCodec<Ref<T>> {
    static void read(const nlohmann::json& v, Ref<T>& out, FieldContext& fc) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!v.is_string()) fc.fail("expected an object path, got " + v.dump());
        std::string path = v.get<std::string>();
        std::string field = fc.field, object = fc.load.object;
        fc.load.deferred.push_back([&out, path, field, object](LoadContext& ctx) {
            GameObject* target = resolveReference(ctx, path);
            if (!target) throw LoadError("object '" + object + "': field '" + field +
                                         "': no object at '" + path + "'");
            if constexpr (std::is_same_v<T, GameObject>) {
                out = target;
            } else {
                T* c = target->GetComponent<T>();
                if (!c)
                    throw LoadError("object '" + object + "': field '" + field + "': '" + path +
                                    "' has no " + typeid(T).name());
                out = c;
            }
        });
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static void read(const nlohmann::json& v, std::vector<E>& out, FieldContext& fc) {
        if (!v.is_array()) fc.fail("expected a list, got " + v.dump());
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) FieldCodec<E>::read(v[i], out[i], fc);
    }
};

}  // namespace zb
