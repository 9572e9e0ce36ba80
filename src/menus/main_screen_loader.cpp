/*
 * Handles the main screen's buttons. Creation prepares the indicator prefab and its position,
 * shows endless mode as locked or open, and starts a store data sync. Most scene buttons then go
 * through loadWithIndicator, which uses that prepared pair, so onCreate has to run before any of
 * them.
 */
#include "menus/main_screen_loader.hpp"

#include <SDL.h>

#include "data/store_data.hpp"
#include "menus/loading_indicator.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/registry.hpp"
#include "platform/resources.hpp"

namespace zb {

void MainScreenLoader::onCreate() {
    Loading = resources::loadPrefab(kLoadingIndicatorPath);
    // Worked out once and reused by each button, so the indicator does not follow a camera that
    // moves later.
    p = ScreenCentreInWorld();
    EndlessModeLock = engine().find("EndlessModeLock");
    EndlessModeOpen = engine().find("EndlessModeOpen");
    // Without store data the mode counts as locked.
    const bool open = StoreData::Instance && StoreData::Instance->EndlessModeOpen();
    if (open) {
        // Both objects are expected to start visible in the scene; this branch hides the lock and
        // the other hides the open button, so one of the two remains.
        if (EndlessModeLock) EndlessModeLock->setLive(false);
    } else if (EndlessModeOpen) {
        EndlessModeOpen->setLive(false);
    }
    // Runs after the lock choice, which therefore rests on the data held before the sync; the
    // empty callback does nothing when it ends.
    if (StoreData::Instance) StoreData::Instance->syncGameDataWithPlayFab([] {});
}

void MainScreenLoader::loadWithIndicator(const char* scene) {
    // Placed before the scene is queued, so the sign's failure baseline is taken before this load
    // can fail.
    PlaceLoadingIndicator(Loading, *this, p);
    engine().queueScene(scene);
}

void MainScreenLoader::LoadLevelMode() { loadWithIndicator("LevelsMenu"); }
void MainScreenLoader::LoadEndlessMode() { loadWithIndicator("EndlessMode"); }
void MainScreenLoader::LoadTournamentScreen() { loadWithIndicator("TournamentScreen"); }
void MainScreenLoader::LoadLeaderBoard() { loadWithIndicator("LeaderBoard"); }
void MainScreenLoader::RabbiAdvice() { loadWithIndicator("RabbiAdvice"); }
// Goes straight to the queue, without the indicator the other scene buttons place.
void MainScreenLoader::LoadLoginScreen() { engine().queueScene("DemoScene2"); }

void MainScreenLoader::BuyTshirt() {
    // An empty address is a normal setup: the button logs it and does nothing else.
    if (BuyTshirtURL.empty()) {
        log::info("The merchandise page is not configured");
        return;
    }
    // SDL returns 0 on success, so any other value is logged with SDL's own error text.
    if (SDL_OpenURL(BuyTshirtURL.c_str()) != 0)
        log::warning("Could not open the merchandise page: {}", SDL_GetError());
}

ZB_COMPONENT(MainScreenLoader,
             f.field("BuyTshirtURL", &MainScreenLoader::BuyTshirtURL)
                 .message("LoadLevelMode", &MainScreenLoader::LoadLevelMode)
                 .message("LoadEndlessMode", &MainScreenLoader::LoadEndlessMode)
                 .message("LoadTournamentScreen", &MainScreenLoader::LoadTournamentScreen)
                 .message("LoadLeaderBoard", &MainScreenLoader::LoadLeaderBoard)
                 .message("RabbiAdvice", &MainScreenLoader::RabbiAdvice)
                 .message("LoadLoginScreen", &MainScreenLoader::LoadLoginScreen)
                 .message("BuyTshirt", &MainScreenLoader::BuyTshirt))

}  // namespace zb
