/*
 * Drives pause, restart and leaving from keys and touches, and adds the endless mode's steps to
 * the shared end of a level. A death offers the endless result before the death menu starts; a
 * finished level opens the mode in StoreData ahead of the end menu.
 */
#include "hopper/manager_hopper.hpp"

#include "data/store_data.hpp"
#include "endless/endless_high_score.hpp"
#include "hopper/score_hopper.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/registry.hpp"
#include "platform/screen_image.hpp"
#include "platform/services.hpp"

namespace zb {

void ManagerHopper::onCreate() {
    Manager::onCreate();
    Instance = this;
}

void ManagerHopper::onFirstFrame() {
    EndlessMessage = engine().find("OpenEndlessMessage");
    pauseGame = false;
    Manager::onFirstFrame();
}

// Replaces the base frame step without calling it.
void ManagerHopper::onFrame() {
    InputState& in = input();
    if (in.keyPressed("escape")) engine().queueScene(endless ? "MainScreen" : "LevelsMenu");
    if (in.keyPressed("p")) ChangePauseButtonIcon();
    for (const Touch& touch : in.touches()) {
        // Only the first frame of a touch counts; otherwise a held finger would flip the pause on
        // every frame.
        if (touch.phase != TouchPhase::Began) continue;
        if (PauseButton && PauseButton->HitTest(touch.position)) ChangePauseButtonIcon();
        if (RestartButton && RestartButton->HitTest(touch.position)) RestartLevel();
    }
    if (in.keyPressed("r")) RestartLevel();
}

void ManagerHopper::ChangePauseButtonIcon() {
    pauseGame = !pauseGame;
    if (PauseButton) PauseButton->SetTexture(pauseGame ? "Images/Gui/Play" : "Images/Gui/Pause");
    // GameCamera reads this zero too and holds still.
    time().timeScale = pauseGame ? 0.0f : 1.0f;
}

void ManagerHopper::StartMenuDead() {
    // The offered result is points plus distance: a score of 120 and a distance of 340 offer 460.
    if (endless && Score::Instance)
        EndlessHighScore::OfferEndlessResult(Score::Instance->score + Score::Instance->distance);
    startRoutine(MenuDeadRoutine());
}

void ManagerHopper::beforeEndMenu() {
    StoreData* store = StoreData::Instance.get();
    // Once the mode is open, by purchase or by an earlier level, the announcement is not repeated.
    if (!store || store->EndlessModeOpen()) return;
    store->EndlessModeOpen(true);
    store->SaveStoreData();
    // The announcement window belongs to the endless screens; a scene without it still opens
    // the mode.
    if (EndlessMessage)
        EndlessMessage->sendNamed("ShowWindow");
    else
        log::info("The endless mode is open; this level has no OpenEndlessMessage window");
}

ZB_COMPONENT(ManagerHopper,
             f.inherits<Manager>()
                 .field("pauseGame", &ManagerHopper::pauseGame)
                 .message("ChangePauseButtonIcon", &ManagerHopper::ChangePauseButtonIcon)
                 .message("StartMenuDead", &ManagerHopper::StartMenuDead));

}  // namespace zb
