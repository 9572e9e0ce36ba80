// SettingsWindow: the menus' side panel with the music switch and the movie button (the opening
// story, which comes back to the screen it was opened from).
#pragma once

#include "platform/object.hpp"

namespace zb {

class ToggleButton;

class SettingsWindow : public Component {
  public:
    static constexpr float kOpenX = -20;
    static constexpr float kClosedX = -150;
    static constexpr float kMoveTime = 0.5f;

    bool toggle = false;            // the panel is open
    Ref<ToggleButton> musicState;  // "SettingsWindow/Sound": on while the music is off

    void onCreate() override;
    void ShowSettings();
    void SetMusic();
    void ShowMovie();
};

}  // namespace zb
