/*
 * Reads one JSON object into a map of strings and answers lookups from the environment, then that
 * map, then a fallback function. A file that cannot be used leaves the settings empty, so callers
 * only have to deal with empty values.
 */
#include "platform/settings.hpp"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/engine.hpp"
#include "platform/json_depth.hpp"
#include "platform/log.hpp"
#include "platform/resources.hpp"

namespace zb {

std::string Settings::defaultPath() {
    if (const char* env = SDL_getenv("ZOLBAR_SETTINGS")) return env;
    // SDL allocates this path, so SDL_free must release it. It ends in a separator, which is why
    // the file name is simply appended.
    std::unique_ptr<char, decltype(&SDL_free)> dir(SDL_GetPrefPath("Zolbar", "Zolbar"), SDL_free);
    return dir ? std::string(dir.get()) + "settings.json" : std::string();
}

Settings Settings::load() {
    const std::string file = defaultPath();
    if (file.empty() || !resources::fileExists(file)) return {};
    auto read = resources::readFile(file, 1 << 20);
    if (!read.bytes) {
        log::error("settings {} {}; using none", file, read.error);
        return {};
    }
    return fromText(*read.bytes, file);
}

Settings Settings::fromText(const std::string& text, const std::string& source) {
    Settings s;
    // Text that fails the depth check never reaches the parser. It becomes a discarded value, just
    // as malformed text does, and both fail the object test below.
    auto j = jsonDepthError(text).empty() ? nlohmann::json::parse(text, nullptr, false)
                                          : nlohmann::json(nlohmann::json::value_t::discarded);
    if (!j.is_object()) {
        log::error("settings {} is not one JSON object; using none", source);
        return s;
    }
    for (const auto& [key, value] : j.items()) {
        if (value.is_string()) s.values_[key] = value.get<std::string>();
        else if (value.is_number() || value.is_boolean()) s.values_[key] = value.dump();
        else log::warning("settings {}: '{}' is not a text, number or switch; ignored", source, key);
    }
    return s;
}

std::string Settings::get(const std::string& key) const {
    std::string env = "ZOLBAR_";
    for (char c : key) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (const char* v = SDL_getenv(env.c_str())) return v;
    if (auto it = values_.find(key); it != values_.end()) return it->second;
    // The fallback's result is not stored, so it runs on each lookup that gets this far.
    if (auto f = fallbacks_.find(key); f != fallbacks_.end()) return f->second();
    return {};
}

void Settings::setFallback(const std::string& key, std::function<std::string()> make) {
    fallbacks_[key] = std::move(make);
}

const Settings& settings() {
    // Static because the function returns a reference that must outlive the call.
    static const Settings none;
    Engine* engine = Engine::currentOrNull();
    const Settings* s = engine ? engine->service<Settings>() : nullptr;
    return s ? *s : none;
}

}  // namespace zb
