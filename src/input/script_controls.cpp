/*
 * Keeps the visibility of the on-screen buttons in step with their GuiResize settings and runs
 * pause and resume. Each frame onFrame first updates the buttons and then reads the pause key,
 * which depends on the pause button's fresh state. The time scale is the only record of being
 * paused: PauseGame sets it to 0, UnPauseGame to 1, and both switch the icons and the pause menu
 * to match.
 */
#include "input/script_controls.hpp"

#include "input/gui_resize.hpp"
#include "level/manager.hpp"
#include "level/player_controller.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/registry.hpp"

namespace zb {

namespace {

// The button shows only if controls are visible and its gui object has a GuiResize with btnEnable
// true; a missing gui object or component therefore hides it.
void showAsEnabled(const Ref<Object>& button, const Ref<Object>& gui, bool visible) {
    if (!button) return;
    bool show = false;
    if (visible && gui)
        if (auto* r = gui->component<GuiResize>()) show = r->btnEnable;
    // Runs every frame, so setLive is called only on a real change.
    if (button->liveSelf() != show) button->setLive(show);
}

void setActive(const Ref<Object>& o, bool active) {
    if (o) o->setLive(active);
}

}  // namespace

// Overrides whatever value the scene data gave the field, so a level starts with its controls
// visible.
void ScriptControls::onFirstFrame() {
    hideControls = true;
}

void ScriptControls::onFrame() {
    showAsEnabled(jumpButton, GUIjumpButton, hideControls);
    showAsEnabled(slideButton, GUIslideButton, hideControls);
    showAsEnabled(hitButton, GUIhitButton, hideControls);
    showAsEnabled(pauseButton, GUIpauseButton, hideControls);
    showAsEnabled(restartButton, GUIrestartButton, hideControls);
    // Must follow the calls above: pauseKey tests whether the pause button is live, and hiding the
    // controls this frame has to block the key at once.
    pauseKey();
}

void ScriptControls::pauseKey() {
    // "p" (and the gamepad's Start) is the pause button while it shows: not under the end or
    // the death menu.
    const InputState* in = engine().service<InputState>();
    if (!in || !in->keyPressed("p") || !pauseButton || !pauseButton->liveSelf()) return;
    // The resume branch relies on onFrame still running while the time scale is 0.
    if (time().timeScale == 0)
        UnPauseGame();
    else
        PauseGame();
}

// Takes effect at the next onFrame, which hides the buttons; nothing is switched off here.
void ScriptControls::HideControls() {
    hideControls = false;
}
void ScriptControls::UnHideControls() {
    hideControls = true;
}

void ScriptControls::JumpCharacter() {
    PlayerController::Instance->Jump();
}

void ScriptControls::RestartLevel() {
    // Queues the current scene again by its build index, so the level is reloaded from its scene
    // data.
    engine().queueScene(engine().currentScene().buildIndex);
}

// Looked up on each call instead of being cached. The result is null if neither object exists, if
// the one found has no Manager, or if that manager holds no menu; callers then skip the menu and
// still change the time scale. "MainScriptsEndless" is tried only when "MainScripts" is absent.
Object* ScriptControls::pauseMenu() const {
    Object* scripts = engine().find("MainScripts");
    if (!scripts) scripts = engine().find("MainScriptsEndless");
    if (!scripts) return nullptr;
    auto* manager = scripts->component<Manager>();
    return manager ? manager->PauseMenuInstance.get() : nullptr;
}

// Calling this while already paused changes nothing further, as each step sets a fixed state
// instead of toggling.
void ScriptControls::PauseGame() {
    time().timeScale = 0;
    setActive(pauseGO, false);
    setActive(unpauseGO, true);
    if (Object* menu = pauseMenu()) menu->setLive(true);
}

void ScriptControls::UnPauseGame() {
    time().timeScale = 1;
    setActive(pauseGO, true);
    setActive(unpauseGO, false);
    if (Object* menu = pauseMenu()) menu->setLive(false);
}

void ScriptControls::ChangePauseButtonIcon() {
    time().timeScale = PlayerController::Instance->pause ? 1.0f : 0.0f;
}

ZB_COMPONENT(ScriptControls,
             f.field("jumpButton", &ScriptControls::jumpButton)
                 .field("slideButton", &ScriptControls::slideButton)
                 .field("hitButton", &ScriptControls::hitButton)
                 .field("pauseButton", &ScriptControls::pauseButton)
                 .field("restartButton", &ScriptControls::restartButton)
                 .field("GUIjumpButton", &ScriptControls::GUIjumpButton)
                 .field("GUIslideButton", &ScriptControls::GUIslideButton)
                 .field("GUIhitButton", &ScriptControls::GUIhitButton)
                 .field("GUIpauseButton", &ScriptControls::GUIpauseButton)
                 .field("GUIrestartButton", &ScriptControls::GUIrestartButton)
                 .field("pauseGO", &ScriptControls::pauseGO)
                 .field("unpauseGO", &ScriptControls::unpauseGO)
                 .field("hideControls", &ScriptControls::hideControls)
                 .message("HideControls", &ScriptControls::HideControls)
                 .message("UnHideControls", &ScriptControls::UnHideControls)
                 .message("JumpCharacter", &ScriptControls::JumpCharacter)
                 .message("SlideCharacter", &ScriptControls::SlideCharacter)
                 .message("HitCharacter", &ScriptControls::HitCharacter)
                 .message("RestartLevel", &ScriptControls::RestartLevel)
                 .message("PauseGame", &ScriptControls::PauseGame)
                 .message("UnPauseGame", &ScriptControls::UnPauseGame)
                 .message("ChangePauseButtonIcon", &ScriptControls::ChangePauseButtonIcon));

}  // namespace zb
