// ScriptControls: shows or hides the five on-screen buttons, and the pause, resume, restart and
// jump operations the buttons call.
#pragma once

#include "level/hero_links.hpp"
#include "platform/object.hpp"

namespace zb {

class ScriptControls : public HeroControls {
  public:
    // The button objects that are shown or hidden.
    Ref<Object> jumpButton, slideButton, hitButton, pauseButton, restartButton;
    // The objects whose GuiResize.btnEnable decides whether the matching button is shown.
    Ref<Object> GUIjumpButton, GUIslideButton, GUIhitButton, GUIpauseButton, GUIrestartButton;
    Ref<Object> pauseGO;    // the pause icon
    Ref<Object> unpauseGO;  // the resume icon
    // True: each button shows as its btnEnable says; false: all five are hidden.
    bool hideControls = true;

    void onFirstFrame() override;
    void hideAllControls() override { hideControls = false; }
    void onFrame() override;

    void HideControls();
    void UnHideControls();
    void JumpCharacter();
    void SlideCharacter() {}
    void HitCharacter() {}
    void RestartLevel();
    void PauseGame();
    void UnPauseGame();
    void ChangePauseButtonIcon();

  private:
    void pauseKey();
    // The pause menu of the level manager on "MainScripts", else "MainScriptsEndless".
    Object* pauseMenu() const;
};

}  // namespace zb
