// Reading editor field values from data files (scenes, prefabs, Tiled properties) into members.
// Only the JSON library's declarations reach here: the readers of the common field types are
// compiled once in field_codec.cpp, so a component's file does not parse the whole library.
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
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
    Object* root = nullptr;  // the tree being built: references resolve inside it first
    // Object references resolve after the whole tree exists. They take the context again
    // because it may have moved since they were queued.
    std::vector<std::function<void(LoadContext&)>> deferred;
};

struct FieldContext {
    FieldContext(LoadContext& c, std::string f) : load(c), field(std::move(f)) {}
    LoadContext& load;
    std::string field;
    [[noreturn]] void fail(const std::string& what) const { throw LoadError(what); }
    // "expected <what>, got <the value as written>"
    [[noreturn]] void failExpected(const std::string& what, const nlohmann::json& got) const;
};

// Finds an object by path for a reference field: inside the tree being loaded, then anywhere.
Object* resolveReference(LoadContext& ctx, const std::string& path);
Prefab loadPrefabField(FieldContext& fc, const std::string& path);

void readVec2(const nlohmann::json& v, Vec2& out, FieldContext& fc);
void readVec3(const nlohmann::json& v, Vec3& out, FieldContext& fc);
void readColor(const nlohmann::json& v, Color& out, FieldContext& fc);
void readRect(const nlohmann::json& v, Rect& out, FieldContext& fc);

// The pieces of a value that the composite codecs below need, without the library's templates.
namespace field_json {
bool isNull(const nlohmann::json& v);
// The string of an object or resource path; fails with `expected` for anything but a string.
std::string path(const nlohmann::json& v, FieldContext& fc, const char* expected);
// The number of items of a list; fails for anything but a list.
std::size_t listSize(const nlohmann::json& v, FieldContext& fc);
const nlohmann::json& listItem(const nlohmann::json& v, std::size_t i);
}  // namespace field_json

// Any other type reads through the library's own conversion; the component that declares
// such a field includes <nlohmann/json.hpp> itself.
template <class M, class = void>
struct FieldCodec {
    template <class Json>
    static void read(const Json& v, M& out, FieldContext& fc) {
        try {
            out = v.template get<M>();
        } catch (const typename Json::exception&) {
            fc.failExpected(typeid(M).name(), v);
        }
    }
};

#define ZB_FIELD_CODEC(T)                                                      \
    template <>                                                                \
    struct FieldCodec<T> {                                                     \
        static void read(const nlohmann::json& v, T& out, FieldContext& fc);   \
    }
ZB_FIELD_CODEC(bool);
ZB_FIELD_CODEC(int);
ZB_FIELD_CODEC(float);
ZB_FIELD_CODEC(double);
ZB_FIELD_CODEC(std::string);
ZB_FIELD_CODEC(Vec2);
ZB_FIELD_CODEC(Vec3);
ZB_FIELD_CODEC(Color);
ZB_FIELD_CODEC(Rect);
ZB_FIELD_CODEC(Prefab);
#undef ZB_FIELD_CODEC

// A reference to an object by path ("GUI/JumpButton"), or to a component on it.
template <class T>
struct FieldCodec<Ref<T>> {
    static void read(const nlohmann::json& v, Ref<T>& out, FieldContext& fc) {
        if (field_json::isNull(v)) {
            out = nullptr;
            return;
        }
        std::string path = field_json::path(v, fc, "an object path");
        std::string field = fc.field, object = fc.load.object;
        fc.load.deferred.push_back([&out, path, field, object](LoadContext& ctx) {
            Object* target = resolveReference(ctx, path);
            if (!target) throw LoadError("object '" + object + "': field '" + field +
                                         "': no object at '" + path + "'");
            if constexpr (std::is_same_v<T, Object>) {
                out = target;
            } else {
                T* c = target->component<T>();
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
        out.resize(field_json::listSize(v, fc));
        for (std::size_t i = 0; i < out.size(); ++i)
            FieldCodec<E>::read(field_json::listItem(v, i), out[i], fc);
    }
};

// The argument of a message sent by name; null gives the type's default value.
template <class A>
struct MessageArg {
    template <class Json>
    static A get(const Json& arg) {
        return arg.is_null() ? A{} : arg.template get<A>();
    }
};

#define ZB_MESSAGE_ARG(T)                          \
    template <>                                    \
    struct MessageArg<T> {                         \
        static T get(const nlohmann::json& arg);   \
    }
ZB_MESSAGE_ARG(bool);
ZB_MESSAGE_ARG(int);
ZB_MESSAGE_ARG(float);
ZB_MESSAGE_ARG(double);
ZB_MESSAGE_ARG(std::string);
#undef ZB_MESSAGE_ARG

// How the level editor shows a field (platform/field_description.hpp). The common types are
// described by code compiled once; a field of another type needs that header in its file.
struct FieldShape;
template <class M, class = void>
struct FieldDescription;

template <class M, class = void>
struct CommonDescription {
    static constexpr bool common = false;
};

#define ZB_COMMON_DESCRIPTION(T)                                     \
    template <>                                                      \
    struct CommonDescription<T> {                                    \
        static constexpr bool common = true;                         \
        static void describe(const T& value, FieldShape& out);       \
    }
ZB_COMMON_DESCRIPTION(bool);
ZB_COMMON_DESCRIPTION(int);
ZB_COMMON_DESCRIPTION(float);
ZB_COMMON_DESCRIPTION(double);
ZB_COMMON_DESCRIPTION(std::string);
ZB_COMMON_DESCRIPTION(Vec2);
ZB_COMMON_DESCRIPTION(Vec3);
ZB_COMMON_DESCRIPTION(Rect);
ZB_COMMON_DESCRIPTION(Color);
ZB_COMMON_DESCRIPTION(Prefab);
ZB_COMMON_DESCRIPTION(std::vector<int>);
ZB_COMMON_DESCRIPTION(std::vector<float>);
ZB_COMMON_DESCRIPTION(std::vector<std::string>);
#undef ZB_COMMON_DESCRIPTION

// Object and template paths: the editor shows the data's own text.
void describeOpaque(FieldShape& out);

template <class T>
struct CommonDescription<Ref<T>> {
    static constexpr bool common = true;
    static void describe(const Ref<T>&, FieldShape& out) { describeOpaque(out); }
};
template <class E>
struct CommonDescription<std::vector<E>,
                         std::enable_if_t<!std::is_arithmetic_v<E> && !std::is_same_v<E, std::string>>> {
    static constexpr bool common = true;
    static void describe(const std::vector<E>&, FieldShape& out) { describeOpaque(out); }
};

}  // namespace zb
