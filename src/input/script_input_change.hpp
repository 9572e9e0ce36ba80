// ScriptInputChange: a key-binding panel. A panel button waits for the next key, which becomes
// the binding of the action the button is named after. Bindings are shown, not stored.
#pragma once

#include <map>
#include <string>

#include "platform/math.hpp"
#include "platform/object.hpp"

namespace zb {

class TextMesh;

class ScriptInputChange : public Component {
  public:
    // Action name → key, as the engine names keys ("w", "space").
    std::map<std::string, std::string> keys;
    Ref<TextMesh> up, down, left, right, jump;
    Ref<Object> currentKey;  // the panel button waiting for a key, or none
    Ref<Object> configureMenu;
    Color normal{39 / 255.0f, 171 / 255.0f, 249 / 255.0f, 1};
    Color slected{239 / 255.0f, 116 / 255.0f, 36 / 255.0f, 1};

    void onCreate() override;
    void onFrame() override;  // takes the frame's key events

    void ChangeKey(Object& clicked);
    void ChangeKeyAt(const std::string& clickedPath);  // the "ChangeKey" message
    void OpenConfigMenu();
    void CloseConfigMenu();

    // A key's name as the engine shows it: "w" → "W", "space" → "Space".
    static std::string DisplayName(const std::string& key);

  private:
    void onKey(const std::string& key);
};

}  // namespace zb
