// JSON records of the prefs store: objects whose values are strings ("True"/"False", decimals).
#pragma once

#include <concepts>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace zb {

// A persisted record such as "StoreData" or "Mission3". Reading forgives anything: a missing
// member, a value of the wrong JSON type or unreadable text, or invalid JSON as a whole reads
// as false, 0 or "" (an integer is also read from a JSON number, as a hand-edited record may
// hold one). Writing keeps member order and produces the records' own text shape,
// {"Star1": "True", "Star2": "False"}: one blank after each colon and each comma, no other
// white space.
//
//   Record r = Record::parse(prefs.readString("StoreData"));
//   bool open = r.getBool("EndlessModeOpen");
//   r.set("TotalLives", 3).set("KickUnlock", true);
//   prefs.writeString("StoreData", r.dump());
class Record {
  public:
    Record() = default;
    static Record parse(std::string_view text);

    bool has(std::string_view key) const;
    // "True"/"False" in any letter case, surrounding blanks ignored.
    bool getBool(std::string_view key) const;
    // A decimal integer with an optional sign, surrounding blanks ignored, or a JSON integer;
    // 0 when out of range.
    int getInt(std::string_view key) const;
    std::string getString(std::string_view key) const;

    // Adds the member at the end, or replaces its value in place.
    Record& set(std::string_view key, bool value);
    Record& set(std::string_view key, std::string_view value);
    Record& set(std::string_view key, const char* value) {
        return set(key, std::string_view(value));
    }
    template <std::integral T>
    requires(!std::same_as<T, bool>) Record& set(std::string_view key, T value) {
        return set(key, std::string_view(std::to_string(value)));
    }

    std::string dump() const;

    const nlohmann::ordered_json& json() const { return json_; }

  private:
    const std::string* text(std::string_view key) const;

    nlohmann::ordered_json json_ = nlohmann::ordered_json::object();
};

}  // namespace zb
