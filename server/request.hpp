// Reading a call's request: typed members, where a missing or wrong-typed member is the
// service's InvalidParams naming it, never a library's own error. Also the clock of the records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zb::server {

// Seconds since the epoch, and as the service writes times ("2027-01-03T14:00:00Z").
std::int64_t now();
std::string isoTime(std::int64_t t);

namespace member {
// A string member; absent or null is "" unless `required`.
std::string text(const nlohmann::json& r, const char* key, bool required = true);
// A boolean member; absent or null is false.
bool flag(const nlohmann::json& r, const char* key);
// An int32 member; absent or null is `fallback`, or an error without one.
std::int32_t int32(const nlohmann::json& r, const char* key,
                   std::optional<std::int32_t> fallback = std::nullopt);
// A list of strings; absent or null is empty unless `required`.
std::vector<std::string> texts(const nlohmann::json& r, const char* key, bool required = false);
// An object member; absent or null is an empty object.
nlohmann::json object(const nlohmann::json& r, const char* key);
}  // namespace member

}  // namespace zb::server
