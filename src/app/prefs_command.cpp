#include "app/prefs_command.hpp"

#include <charconv>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <regex>
#include <variant>

#include "platform/prefs.hpp"

namespace zb::app {

namespace {

constexpr const char* kUsage = "dump | get KEY | set KEY VALUE [--string] | delete-all";
constexpr int kNotFound = 1;
constexpr int kFailed = 1;
constexpr int kBadArguments = 2;

// The shortest text that reads back as the same float, always with a decimal point so that a
// float never looks like an int.
std::string floatText(float v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, ec == std::errc() ? end : buf);
    if (s.find_first_not_of("+-0123456789") == std::string::npos) s += ".0";
    return s;
}

std::string valueText(const Prefs::Value& v) {
    switch (v.index()) {
        case 0:
            return std::to_string(std::get<0>(v));
        case 1:
            return floatText(std::get<1>(v));
        default:
            return std::get<2>(v);
    }
}

nlohmann::ordered_json valueJson(const Prefs::Value& v) {
    switch (v.index()) {
        case 0:
            return std::get<0>(v);
        case 1: {
            // Via the float's shortest text, so 0.1f prints as 0.1 rather than its double digits.
            std::string s = floatText(std::get<1>(v));
            double d = 0;
            std::from_chars(s.data(), s.data() + s.size(), d);
            return d;
        }
        default:
            return std::get<2>(v);
    }
}

// What `set` stores for VALUE: an int for a decimal integer, a float for a number with a decimal
// point, otherwise the text. Empty when VALUE looks numeric but does not fit.
std::optional<Prefs::Value> parseValue(const std::string& text, bool forceString) {
    if (forceString) return Prefs::Value(std::in_place_index<2>, text);
    static const std::regex integer(R"([+-]?[0-9]+)");
    static const std::regex decimal(R"([+-]?([0-9]+\.[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)");
    // from_chars takes no leading '+'.
    std::string_view digits(text);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    const char* first = digits.data();
    const char* last = first + digits.size();
    if (std::regex_match(text, integer)) {
        int v = 0;
        auto [end, ec] = std::from_chars(first, last, v);
        if (ec != std::errc() || end != last) return std::nullopt;
        return Prefs::Value(std::in_place_index<0>, v);
    }
    if (std::regex_match(text, decimal)) {
        float v = 0;
        auto [end, ec] = std::from_chars(first, last, v);
        if (ec != std::errc() || end != last) return std::nullopt;
        return Prefs::Value(std::in_place_index<1>, v);
    }
    return Prefs::Value(std::in_place_index<2>, text);
}

// The game's keys that hold a whole number (the balance, unlock keys, marks, counters and
// sign-in settings): anything else stored there would read as 0.
bool wholeNumberKey(const std::string& key) {
    static const std::regex keys(
        "TotalBooks|EndlessRunnerTotalScore|PlayFirstTime|StoryScreenBeginReturn|"
        "ShowAdvertisementOnWin|PlayerNamePicked|PlayFabAuthType|PlayFabLoginRemember|TotalCoins|"
        "Level0[1-9]|Level[1-9][0-9]|TopScoreLevel[1-9][0-9]?");
    return std::regex_match(key, keys);
}

int usage(std::ostream& err, const std::string& problem) {
    err << "prefs: " << problem << " (usage: prefs " << kUsage << ")\n";
    return kBadArguments;
}

// An empty key is a slip (an unset shell variable), not a name anyone meant to store.
bool emptyKey(const std::string& action, const std::vector<std::string>& words) {
    return action == "set" && !words.empty() && words[0].empty();
}

bool isUtf8(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

// JSON holds only text: a key or string value with other bytes cannot be dumped as it is, and
// replacing the bytes would show something that is not in the store. The first such key, shown
// with its odd bytes replaced, or nothing.
std::optional<std::string> notDumpable(const std::vector<Prefs::Entry>& entries) {
    for (const auto& e : entries) {
        const auto* text = std::get_if<2>(&e.value);
        if (!isUtf8(e.key) || (text && !isUtf8(*text)))
            return nlohmann::json(e.key).dump(-1, ' ', false,
                                              nlohmann::json::error_handler_t::replace);
    }
    return std::nullopt;
}

}  // namespace

int runPrefsCommand(const std::string& prefsFile, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err) {
    if (args.empty()) return usage(err, "missing action");
    const std::string& action = args[0];
    std::vector<std::string> words;
    bool forceString = false;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--string" && action == "set") {
            forceString = true;
        } else if (args[i].starts_with("--")) {
            return usage(err, "unknown option " + args[i] + " for " + action);
        } else {
            words.push_back(args[i]);
        }
    }
    size_t wanted;
    if (action == "dump" || action == "delete-all") {
        wanted = 0;
    } else if (action == "get") {
        wanted = 1;
    } else if (action == "set") {
        wanted = 2;
    } else {
        return usage(err, "unknown action " + action);
    }
    if (words.size() != wanted) {
        return usage(err, action + " takes " + std::to_string(wanted) + " argument" +
                              (wanted == 1 ? "" : "s") + ", got " + std::to_string(words.size()));
    }

    if (emptyKey(action, words)) return usage(err, "set needs a key that is not empty");

    std::optional<Prefs::Value> value;
    if (action == "set") {
        value = parseValue(words[1], forceString);
        if (!value) {
            err << "prefs: " << words[1]
                << " is out of range for a number (use --string to store it as text)\n";
            return kBadArguments;
        }
        if (wholeNumberKey(words[0]) && value->index() != 0) {
            err << "prefs: " << words[0] << " holds a whole number; '" << words[1]
                << "' is not one\n";
            return kBadArguments;
        }
    }

    std::string file = prefsFile.empty() ? Prefs::defaultPath() : prefsFile;
    if (file.empty()) {
        err << "prefs: no user data directory for the prefs store (give --prefs FILE)\n";
        return kBadArguments;
    }
    // Reading a store that does not exist yet shows it empty without creating the file.
    bool readOnly = action == "dump" || action == "get";
    std::error_code ec;
    const Prefs::Access writing = prefsFile.empty() ? Prefs::Access::OwnSave : Prefs::Access::ReadWrite;
    Prefs prefs(readOnly && !std::filesystem::exists(file, ec) ? std::string() : file,
                readOnly ? Prefs::Access::ReadOnly : writing);
    if (!prefs.refusal().empty()) {
        err << "prefs: the prefs store " << prefs.refusal() << '\n';
        return kFailed;
    }

    if (action == "dump") {
        if (auto key = notDumpable(prefs.entries())) {
            err << "prefs: cannot dump: the key " << *key
                << " or its value is not UTF-8 text, which JSON cannot hold (prefs get prints "
                   "the value's bytes)\n";
            return kFailed;
        }
        nlohmann::ordered_json all = nlohmann::ordered_json::object();
        for (const auto& e : prefs.entries()) all[e.key] = valueJson(e.value);
        out << all.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        // JSON has no place for them, but they are in the store: say so rather than hide them.
        for (const auto& u : prefs.unreadable())
            err << "prefs: " << u.key << " holds " << u.holds
                << ", which the game reads as unset (left out above)\n";
        return 0;
    }
    if (action == "get") {
        auto v = prefs.Get(words[0]);
        for (const auto& u : prefs.unreadable())
            if (!v && u.key == words[0]) {
                err << "prefs: " << u.key << " holds " << u.holds << ", which the game reads as unset\n";
                return kFailed;
            }
        if (!v) {
            err << "prefs: no key " << words[0] << " in " << file << '\n';
            return kNotFound;
        }
        out << valueText(*v) << '\n';
        return 0;
    }
    if (prefs.path().empty()) {
        err << "prefs: cannot write the prefs store " << file << '\n';
        return kFailed;
    }
    bool ok;
    if (action == "set") {
        switch (value->index()) {
            case 0:
                ok = prefs.writeInt(words[0], std::get<0>(*value));
                break;
            case 1:
                ok = prefs.writeFloat(words[0], std::get<1>(*value));
                break;
            default:
                ok = prefs.writeString(words[0], std::get<2>(*value));
                break;
        }
    } else {
        ok = prefs.eraseAll();
    }
    if (!ok) {
        err << "prefs: could not " << action << " in " << file << '\n';
        return kFailed;
    }
    return 0;
}

}  // namespace zb::app
