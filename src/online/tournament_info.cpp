/*
 * Opens the window by itself on the first visit and records that in the store data; later openings
 * go through ShowWindow. `toggle` is handed to DropDownWindow by both the open and the close call.
 */
#include "online/tournament_info.hpp"

#include "core/drop_down_window.hpp"
#include "data/game_settings.hpp"
#include "data/store_data.hpp"
#include "platform/registry.hpp"

namespace zb {

void TournamentInfo::onFirstFrame() {
    StoreData* store = StoreData::Instance.get();
    // Without a store the showing could not be recorded, so the window stays shut.
    if (!store || store->ShowedTournamentInfo()) return;
    ShowWindow();
    // Recorded on opening, not on closing, so leaving with the window open still counts.
    store->ShowedTournamentInfo(true);
    store->SaveStoreData();
}

void TournamentInfo::ShowWindow() {
    const float height = GameSettings::Instance ? static_cast<float>(GameSettings::Instance->WindowHeight)
                                                : DropDownWindow::kDefaultOpenHeight;
    DropDownWindow::Toggle(object(), toggle, height);
}

void TournamentInfo::CloseWindow() { DropDownWindow::Close(object(), toggle); }

ZB_COMPONENT(TournamentInfo, f.message("ShowWindow", &TournamentInfo::ShowWindow)
                                 .message("CloseWindow", &TournamentInfo::CloseWindow));

}  // namespace zb
