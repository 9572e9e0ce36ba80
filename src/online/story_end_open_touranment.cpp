/*
 * Queues the scene behind each of the two story buttons; the tournament one first unlocks the
 * endless mode in the store data.
 */
#include "online/story_end_open_touranment.hpp"

#include "data/store_data.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"

namespace zb {

void StoryEndOpenTouranment::GoToTournament() {
    // Saves only when the mode was still closed. Without a store the unlock is skipped, but the
    // scene still opens.
    if (StoreData* store = StoreData::Instance.get(); store && !store->EndlessModeOpen()) {
        store->EndlessModeOpen(true);
        store->SaveStoreData();
    }
    engine().queueScene("TournamentScreen");
}

void StoryEndOpenTouranment::GoToMainScreen() { engine().queueScene("MainScreen"); }

ZB_COMPONENT(StoryEndOpenTouranment, f.message("GoToTournament", &StoryEndOpenTouranment::GoToTournament)
                                         .message("GoToMainScreen", &StoryEndOpenTouranment::GoToMainScreen));

}  // namespace zb
