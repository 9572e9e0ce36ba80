/*
 * Turns the members of a JSON request into C++ values and formats the clock for the records. The
 * typed readers go through one lookup, which refuses a request that is not an object and treats
 * null like an absent member. Each reader then applies its own default or its required rule,
 * checks the type before converting, and throws an InvalidParams error on a mismatch.
 */
#include "request.hpp"

#include <chrono>
#include <ctime>
#include <limits>

#include "api_error.hpp"

namespace zb::server {

using nlohmann::json;

std::int64_t now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string isoTime(std::int64_t t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    // gmtime_r gives UTC, which the literal Z in the format promises, and fills the caller's own
    // struct, so threads don't share a buffer.
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

namespace member {

namespace {
// The pointer returned points into r, so it is good only while r lives unchanged.
const json* find(const json& r, const char* key) {
    if (!r.is_object()) throw errors::invalidParams("the request must be an object");
    auto it = r.find(key);
    return it == r.end() || it->is_null() ? nullptr : &*it;
}
// Returns the error for the caller to throw; the detail map repeats the message under the member's
// name.
ApiError wrongType(const char* key, const char* what) {
    return errors::invalidParams(std::string(key) + " must be " + what,
                                 {{key, {std::string("must be ") + what}}});
}
}  // namespace

// Required means present and not null: an empty string passes, so callers that need content check
// for it themselves.
std::string text(const json& r, const char* key, bool required) {
    const json* v = find(r, key);
    if (!v) {
        if (required)
            throw errors::invalidParams(std::string(key) + " is required", {{key, {"required"}}});
        return {};
    }
    if (!v->is_string()) throw wrongType(key, "a string");
    return v->get<std::string>();
}

bool flag(const json& r, const char* key) {
    const json* v = find(r, key);
    if (!v) return false;
    if (!v->is_boolean()) throw wrongType(key, "true or false");
    return v->get<bool>();
}

std::int32_t int32(const json& r, const char* key, std::optional<std::int32_t> fallback) {
    const json* v = find(r, key);
    if (!v) {
        if (fallback) return *fallback;
        throw errors::invalidParams(std::string(key) + " is required", {{key, {"required"}}});
    }
    // True for signed and unsigned integers alike, but not for 1.0, which is refused as a float.
    if (!v->is_number_integer()) throw wrongType(key, "an integer");
    // An unsigned beyond int64 reads as a negative int64: check as unsigned first.
    if (v->is_number_unsigned() &&
        v->get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max())
        throw errors::invalidParams(std::string(key) + " is out of range");
    // Unsigned values are within range by now, so this mainly stops negatives such as -3000000000.
    auto n = v->get<std::int64_t>();
    if (n < std::numeric_limits<std::int32_t>::min() ||
        n > std::numeric_limits<std::int32_t>::max())
        throw errors::invalidParams(std::string(key) + " is out of range");
    return static_cast<std::int32_t>(n);
}

// An empty list satisfies `required`, and a single element that is not a string refuses the whole
// list.
std::vector<std::string> texts(const json& r, const char* key, bool required) {
    const json* v = find(r, key);
    if (!v) {
        if (required)
            throw errors::invalidParams(std::string(key) + " is required", {{key, {"required"}}});
        return {};
    }
    if (!v->is_array()) throw wrongType(key, "a list of strings");
    std::vector<std::string> out;
    for (const auto& e : *v) {
        if (!e.is_string()) throw wrongType(key, "a list of strings");
        out.push_back(e.get<std::string>());
    }
    return out;
}

json object(const json& r, const char* key) {
    const json* v = find(r, key);
    if (!v) return json::object();
    if (!v->is_object()) throw wrongType(key, "an object");
    return *v;
}

}  // namespace member
}  // namespace zb::server
