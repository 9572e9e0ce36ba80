// How a level editor shows an editor field: the property type it offers and a value in the
// form a map property takes (the loader reads the same forms back).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/field_codec.hpp"
#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/prefab.hpp"

namespace zb {

struct FieldShape {
    std::string editorType;  // "bool", "int", "float", "string" or "color"
    nlohmann::json value;
    // False when the member cannot say what the data named (an object path, a template path):
    // then the value is the data's own text or empty.
    bool exact = true;
};

namespace field_shape {

inline nlohmann::json number(float f) {
    // Whole numbers print as integers, and others without float noise: 0.85f, not 0.8500000238.
    if (std::isfinite(f) && f == std::floor(f) && std::fabs(f) < 1e9f) return static_cast<long>(f);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(f));
    return nlohmann::json::parse(buf);
}

inline FieldShape text(nlohmann::json structured) { return {"string", structured.dump(), true}; }

}  // namespace field_shape

// The default argument is on the declaration in field_codec.hpp.
template <class M, class>
struct FieldDescription {
    static FieldShape describe(const M& m) {
        if constexpr (std::is_enum_v<M>) {
            return {"int", static_cast<long>(m), true};
        } else if constexpr (requires { nlohmann::json(m); }) {
            return field_shape::text(nlohmann::json(m));
        } else {
            return {"string", "", false};
        }
    }
};

template <>
struct FieldDescription<bool> {
    static FieldShape describe(bool b) { return {"bool", b, true}; }
};
template <>
struct FieldDescription<int> {
    static FieldShape describe(int i) { return {"int", i, true}; }
};
template <>
struct FieldDescription<float> {
    static FieldShape describe(float f) { return {"float", field_shape::number(f), true}; }
};
template <>
struct FieldDescription<std::string> {
    static FieldShape describe(const std::string& s) { return {"string", s, true}; }
};
template <>
struct FieldDescription<Vec2> {
    static FieldShape describe(Vec2 v) {
        return field_shape::text({field_shape::number(v.x), field_shape::number(v.y)});
    }
};
template <>
struct FieldDescription<Vec3> {
    static FieldShape describe(Vec3 v) {
        return field_shape::text(
            {field_shape::number(v.x), field_shape::number(v.y), field_shape::number(v.z)});
    }
};
template <>
struct FieldDescription<Rect> {
    static FieldShape describe(Rect r) {
        return field_shape::text({field_shape::number(r.x), field_shape::number(r.y),
                                  field_shape::number(r.width), field_shape::number(r.height)});
    }
};
template <>
struct FieldDescription<Color> {
    // The editor's colour form is "#AARRGGBB".
    static FieldShape describe(Color c) {
        auto byte = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
        char buf[16];
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(c.a), byte(c.r), byte(c.g), byte(c.b));
        return {"color", std::string(buf), true};
    }
};
template <>
struct FieldDescription<Prefab> {
    static FieldShape describe(const Prefab&) { return {"string", "", false}; }
};
template <class T>
struct FieldDescription<Ref<T>> {
    static FieldShape describe(const Ref<T>&) { return {"string", "", false}; }
};
template <class E>
struct FieldDescription<std::vector<E>> {
    static FieldShape describe(const std::vector<E>& list) {
        if constexpr (std::is_arithmetic_v<E> || std::is_same_v<E, std::string>) {
            nlohmann::json items = nlohmann::json::array();
            for (const E& e : list) {
                if constexpr (std::is_floating_point_v<E>) items.push_back(field_shape::number(e));
                else items.push_back(e);
            }
            return field_shape::text(items);
        } else {
            return {"string", "", false};
        }
    }
};

}  // namespace zb
