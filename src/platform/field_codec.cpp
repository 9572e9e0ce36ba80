/*
 * Turns JSON values into component fields and message arguments, and fills in the shapes by which
 * the editor shows fields. The scalar readers check the kind of value first and assign afterwards,
 * so a refused value leaves the field as it was. Refusals go through FieldContext, which throws
 * LoadError.
 */
#include "platform/field_codec.hpp"

#include <nlohmann/json.hpp>

#include "platform/field_description.hpp"
#include "platform/registry.hpp"

namespace zb {

// The value is written out as JSON, so text keeps its quotes: the string "7" given to an int field
// reads: expected an integer, got "7". It throws, so callers need no return after it.
void FieldContext::failExpected(const std::string& what, const nlohmann::json& got) const {
    fail("expected " + what + ", got " + got.dump());
}

namespace field_json {

bool isNull(const nlohmann::json& v) { return v.is_null(); }

std::string path(const nlohmann::json& v, FieldContext& fc, const char* expected) {
    if (!v.is_string()) fc.failExpected(expected, v);
    return v.get<std::string>();
}

std::size_t listSize(const nlohmann::json& v, FieldContext& fc) {
    if (!v.is_array()) fc.failExpected("a list", v);
    return v.size();
}

// Does no range check: i must be below the size from listSize, as it is in the loop of the vector
// codec.
const nlohmann::json& listItem(const nlohmann::json& v, std::size_t i) { return v[i]; }

}  // namespace field_json

void FieldCodec<bool>::read(const nlohmann::json& v, bool& out, FieldContext& fc) {
    if (!v.is_boolean()) fc.failExpected("true or false", v);
    out = v.get<bool>();
}

void FieldCodec<int>::read(const nlohmann::json& v, int& out, FieldContext& fc) {
    // A number written with a fraction part is refused even when it is whole: 3 passes, 3.0 does
    // not.
    if (!v.is_number_integer()) fc.failExpected("an integer", v);
    out = v.get<int>();
}

void FieldCodec<float>::read(const nlohmann::json& v, float& out, FieldContext& fc) {
    // Integers pass here too, so 2 is read as 2.0.
    if (!v.is_number()) fc.failExpected("a number", v);
    out = v.get<float>();
}

void FieldCodec<double>::read(const nlohmann::json& v, double& out, FieldContext& fc) {
    if (!v.is_number()) fc.failExpected("a number", v);
    out = v.get<double>();
}

void FieldCodec<std::string>::read(const nlohmann::json& v, std::string& out, FieldContext& fc) {
    if (!v.is_string()) fc.failExpected("a string", v);
    out = v.get<std::string>();
}

void FieldCodec<Vec2>::read(const nlohmann::json& v, Vec2& out, FieldContext& fc) {
    readVec2(v, out, fc);
}
void FieldCodec<Vec3>::read(const nlohmann::json& v, Vec3& out, FieldContext& fc) {
    readVec3(v, out, fc);
}
void FieldCodec<Color>::read(const nlohmann::json& v, Color& out, FieldContext& fc) {
    readColor(v, out, fc);
}
void FieldCodec<Rect>::read(const nlohmann::json& v, Rect& out, FieldContext& fc) {
    readRect(v, out, fc);
}

void FieldCodec<Prefab>::read(const nlohmann::json& v, Prefab& out, FieldContext& fc) {
    // Null clears the field, while anything else must be a string holding a resource path.
    if (v.is_null()) {
        out = {};
        return;
    }
    out = loadPrefabField(fc, field_json::path(v, fc, "a resource path"));
}

// Null gives false, zero or an empty string. Unlike the field readers these do not check the kind
// first, so a value that cannot be converted throws the JSON library's own exception, not a
// LoadError.
bool MessageArg<bool>::get(const nlohmann::json& a) { return a.is_null() ? false : a.get<bool>(); }
int MessageArg<int>::get(const nlohmann::json& a) { return a.is_null() ? 0 : a.get<int>(); }
float MessageArg<float>::get(const nlohmann::json& a) { return a.is_null() ? 0 : a.get<float>(); }
double MessageArg<double>::get(const nlohmann::json& a) { return a.is_null() ? 0 : a.get<double>(); }
std::string MessageArg<std::string>::get(const nlohmann::json& a) {
    return a.is_null() ? std::string() : a.get<std::string>();
}

FieldShape FieldDescriber::operator()(const Component& c) const {
    FieldShape shape;
    // Without a describing function the shape keeps its default values.
    if (fn_) fn_(c, shape);
    return shape;
}

void describeOpaque(FieldShape& out) { out = {"string", "", false}; }

// Each type declared with the macro of the same name in the header needs a line in the list below;
// otherwise its describe has no body and a use of it fails to link.
#define ZB_COMMON_DESCRIPTION(T)                                           \
    void CommonDescription<T>::describe(const T& value, FieldShape& out) { \
        out = FieldDescription<T>::describe(value);                        \
    }
ZB_COMMON_DESCRIPTION(bool)
ZB_COMMON_DESCRIPTION(int)
ZB_COMMON_DESCRIPTION(float)
ZB_COMMON_DESCRIPTION(double)
ZB_COMMON_DESCRIPTION(std::string)
ZB_COMMON_DESCRIPTION(Vec2)
ZB_COMMON_DESCRIPTION(Vec3)
ZB_COMMON_DESCRIPTION(Rect)
ZB_COMMON_DESCRIPTION(Color)
ZB_COMMON_DESCRIPTION(Prefab)
ZB_COMMON_DESCRIPTION(std::vector<int>)
ZB_COMMON_DESCRIPTION(std::vector<float>)
ZB_COMMON_DESCRIPTION(std::vector<std::string>)
#undef ZB_COMMON_DESCRIPTION

}  // namespace zb
