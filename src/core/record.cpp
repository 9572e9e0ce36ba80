/*
 * Turns stored text into a JSON object and back. Parsing leaves an empty object for whatever it
 * can't use, so the typed readers need no error path: they look up a member, convert its text and
 * fall back to false, 0 or an empty string. The setters store text, which dump writes out in
 * member order.
 */
#include "core/record.hpp"

#include "platform/json_depth.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>

namespace zb {

namespace {

using Json = nlohmann::ordered_json;

std::string_view trim(std::string_view s) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Serialises without throwing on invalid UTF-8 in a value someone stored by hand.
std::string compact(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

Record Record::parse(std::string_view text) {
    Record r;
    // Too deep to be ours: read as an unreadable record, every member missing.
    if (!jsonDepthError(text).empty()) return r;
    // With exceptions off, bad syntax yields a discarded value, which is not an object, so the
    // check below drops it like a top-level array or number.
    Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_object()) r.json_ = std::move(j);
    return r;
}

// The pointer leads into json_, so use it before the record is next changed or destroyed.
const std::string* Record::text(std::string_view key) const {
    auto it = json_.find(key);
    if (it == json_.end() || !it->is_string()) return nullptr;
    return it->get_ptr<const std::string*>();
}

bool Record::has(std::string_view key) const {
    return json_.contains(key);
}

bool Record::getBool(std::string_view key) const {
    const std::string* t = text(key);
    return t && equalsNoCase(trim(*t), "true");
}

int Record::getInt(std::string_view key) const {
    // A record edited by hand may hold the number itself: read it as the text it stands for.
    if (auto it = json_.find(key); it != json_.end() && it->is_number_integer()) {
        // The parser keeps non-negative numbers as unsigned, so 3000000000 is compared here with
        // the int maximum and reads as 0 instead of wrapping.
        if (it->is_number_unsigned()) {
            const auto v = it->get<uint64_t>();
            return v <= uint64_t(std::numeric_limits<int>::max()) ? int(v) : 0;
        }
        const auto v = it->get<int64_t>();
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? int(v) : 0;
    }
    const std::string* t = text(key);
    if (!t) return 0;
    std::string_view s = trim(*t);
    // from_chars takes a minus but no plus, so "+5" loses its sign here, while "+-5" keeps it and
    // reads as 0.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be consumed: "12abc" gives 0, not 12.
    return ec == std::errc() && end == s.data() + s.size() ? value : 0;
}

std::string Record::getString(std::string_view key) const {
    const std::string* t = text(key);
    return t ? *t : std::string();
}

Record& Record::set(std::string_view key, bool value) {
    return set(key, std::string_view(value ? "True" : "False"));
}

Record& Record::set(std::string_view key, std::string_view value) {
    json_[std::string(key)] = std::string(value);
    return *this;
}

// Joined by hand because the library's compact form puts no blank after colons and commas.
std::string Record::dump() const {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : json_.items()) {
        if (!first) out += ", ";
        first = false;
        out += compact(Json(key));
        out += ": ";
        out += compact(value);
    }
    out += '}';
    return out;
}

}  // namespace zb
