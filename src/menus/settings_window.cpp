#include "menus/settings_window.hpp"

#include <algorithm>

#include "data/game_settings.hpp"
#include "menus/story_begin.hpp"
#include "menus/toggle_button.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/registry.hpp"
#include "platform/services.hpp"
#include "platform/tween.hpp"

namespace zb {

namespace {
bool musicOn() { return GameSettings::Instance && GameSettings::Instance->Music(); }
}  // namespace

void SettingsWindow::onCreate() {
    Object* sound = engine().find("SettingsWindow/Sound");
    musicState = sound ? sound->component<ToggleButton>() : nullptr;
    if (musicState) musicState->SetIsOn(!musicOn());
}

void SettingsWindow::ShowSettings() {
    Tween::MoveX(object(), toggle ? kClosedX : kOpenX, kMoveTime);
    toggle = !toggle;
}

void SettingsWindow::SetMusic() {
    if (GameSettings* settings = GameSettings::Instance.get()) {
        settings->Music(!settings->Music());
        settings->StartLevelAudio(0);
    }
    // The picture follows the switch itself, so the two never disagree.
    if (musicState) musicState->SetIsOn(!musicOn());
}

void SettingsWindow::ShowMovie() {
    // A screen started from a file outside the build list has no index: the story then ends
    // on the main screen.
    prefs().writeInt(StoryBegin::kReturnKey, std::max(engine().currentScene().buildIndex, 0));
    engine().queueScene("StoryScreenBegin");
}

ZB_COMPONENT(SettingsWindow, f.field("toggle", &SettingsWindow::toggle)
                                 .message("ShowSettings", &SettingsWindow::ShowSettings)
                                 .message("SetMusic", &SettingsWindow::SetMusic)
                                 .message("ShowMovie", &SettingsWindow::ShowMovie));

}  // namespace zb
