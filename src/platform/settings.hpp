// Settings for the outside services (online title, keys, addresses): a JSON file in the user's
// config folder, each value overridable by an environment variable. Never the repository, never
// the prefs store; values are never logged.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace zb {

class Settings {
  public:
    // The file: $ZOLBAR_SETTINGS, else "settings.json" in the user data folder. A missing file is
    // an empty one; an unreadable or malformed one is logged (without its contents) and ignored.
    static Settings load();
    // From a JSON object's text; used by load() and by tests.
    static Settings fromText(const std::string& text, const std::string& source);
    static std::string defaultPath();

    // The value of `key` ("playfabTitleId"): the environment's ZOLBAR_PLAYFABTITLEID if set,
    // else the file's, else the fallback's; empty when none has it.
    std::string get(const std::string& key) const;
    // A value made when first asked for and none is set (the game's own services, started
    // only when something needs them).
    void setFallback(const std::string& key, std::function<std::string()> make);

  private:
    std::map<std::string, std::string> values_;
    std::map<std::string, std::function<std::string()>> fallbacks_;
};

// The current engine's settings (installed by the app); empty settings when there are none.
const Settings& settings();

}  // namespace zb
