/*
 * Passes the menu's buttons on to other code: resuming goes to the ScriptControls on the "GUI"
 * object, restarting counts an advertisement step before it reloads the scene, and the third
 * queues the level grid. Showing or hiding the menu switches the corner buttons.
 */
#include "menus/pause_menu.hpp"

#include "input/script_controls.hpp"
#include "menus/next_level.hpp"
#include "menus/play_again.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"
#include "platform/screen_image.hpp"

namespace zb {

void PauseMenu::ResumeGame() {
    if (Object* gui = engine().find("GUI"))
        if (auto* controls = gui->component<ScriptControls>()) controls->UnPauseGame();
}

void PauseMenu::ReatartGame() {
    CountAdvertisementStep(object(), kAdvertThreshold);
    ReloadCurrentScene(engine());
}

void PauseMenu::LoadLevelsMenu() { engine().queueScene("LevelsMenu"); }

void PauseMenu::showCornerButtons(bool show) {
    // Just the image component is switched, not the whole object; a scene lacking either button is
    // skipped.
    for (const char* path : {"GUI/PauseButton", "GUI/RestartButton"})
        if (Object* o = engine().find(path))
            if (auto* image = o->component<ScreenImage>()) image->enabled = show;
}

ZB_COMPONENT(PauseMenu, f.message("ResumeGame", &PauseMenu::ResumeGame)
                            .message("ReatartGame", &PauseMenu::ReatartGame)
                            .message("LoadLevelsMenu", &PauseMenu::LoadLevelsMenu))

}  // namespace zb
