/*
 * Runs a small state machine around currentKey: ChangeKey makes a button wait and highlights it,
 * and the next key event goes through onKey, which records the binding, updates the label and ends
 * the wait. While no button waits, key events are ignored here.
 */
#include "input/script_input_change.hpp"

#include <SDL.h>

#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/registry.hpp"
#include "platform/screen_image.hpp"
#include "platform/services.hpp"
#include "platform/text_mesh.hpp"

namespace zb {

namespace {

void setColor(const Ref<Object>& button, Color c) {
    if (!button) return;
    if (auto* image = button->component<ScreenImage>()) image->color = c;
}

// Labels are optional; the text is set before Commit so that the new text is what gets committed.
void show(const Ref<TextMesh>& label, const std::string& key) {
    if (!label) return;
    label->text = ScriptInputChange::DisplayName(key);
    label->Commit();
}

}  // namespace

std::string ScriptInputChange::DisplayName(const std::string& key) {
    SDL_Keycode code = SDL_GetKeyFromName(key.c_str());
    // SDL does not know every name; an unknown one is shown as it stands rather than as an empty
    // label.
    if (code == SDLK_UNKNOWN) return key;
    return SDL_GetKeyName(code);
}

void ScriptInputChange::onCreate() {
    // Replaces the whole map, so the panel starts from these defaults whenever it is created.
    keys = {{"Up", "w"}, {"Down", "s"}, {"Left", "a"}, {"Right", "d"}, {"Jump", "space"}};
    show(up, keys["Up"]);
    show(down, keys["Down"]);
    show(left, keys["Left"]);
    show(right, keys["Right"]);
    show(jump, keys["Jump"]);
}

void ScriptInputChange::onFrame() {
    if (!currentKey) return;
    InputState* in = engine().service<InputState>();
    if (!in || in->keyEvents().empty()) return;
    // The first key event of the frame, down or up, answers the waiting button.
    onKey(in->keyEvents().front().key);
}

void ScriptInputChange::onKey(const std::string& key) {
    Object& button = *currentKey;
    // The object's name is the map key: a button named "Jump" replaces that entry, while an
    // unlisted name adds a new one. The same key may end up bound to several actions.
    keys[button.name] = key;
    if (auto* text = button.componentBelow<TextMesh>(true)) {
        text->text = DisplayName(key);
        text->Commit();
    }
    setColor(currentKey, normal);
    // Cleared last, because the recolouring above still needs the reference.
    currentKey = nullptr;
}

void ScriptInputChange::ChangeKey(Object& clicked) {
    // Choosing another button while one waits drops the earlier wait without changing its binding,
    // so at most one button is highlighted.
    if (currentKey) setColor(currentKey, normal);
    currentKey = &clicked;
    setColor(currentKey, slected);
}

// A path that finds nothing leaves the current wait as it is.
void ScriptInputChange::ChangeKeyAt(const std::string& clickedPath) {
    if (Object* o = engine().find(clickedPath)) ChangeKey(*o);
}

void ScriptInputChange::OpenConfigMenu() {
    configureMenu->setLive(true);
}
void ScriptInputChange::CloseConfigMenu() {
    configureMenu->setLive(false);
}

ZB_COMPONENT(ScriptInputChange,
             f.field("up", &ScriptInputChange::up)
                 .field("down", &ScriptInputChange::down)
                 .field("left", &ScriptInputChange::left)
                 .field("right", &ScriptInputChange::right)
                 .field("jump", &ScriptInputChange::jump)
                 .field("configureMenu", &ScriptInputChange::configureMenu)
                 .field("normal", &ScriptInputChange::normal)
                 .field("slected", &ScriptInputChange::slected)
                 .message("ChangeKey", &ScriptInputChange::ChangeKeyAt)
                 .message("OpenConfigMenu", &ScriptInputChange::OpenConfigMenu)
                 .message("CloseConfigMenu", &ScriptInputChange::CloseConfigMenu));

}  // namespace zb
