/*
 * Hands one shared listener to the ads service when the component is created, and asks the service
 * for an ad when ShowRewardedVideo arrives. Payment comes later through OnFinished, which holds no
 * link to the component that asked: it looks up the current engine, adds the reward to the saved
 * book count and redraws the balance if the scene has one.
 */
#include "store/advertisement_free_book.hpp"

#include <memory>

#include "data/level_progress.hpp"
#include "platform/advertising.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/registry.hpp"
#include "platform/settings.hpp"
#include "store/books_balance.hpp"

namespace zb {

namespace {

// The one listener of the application: pays on the current scene, whichever that is.
class RewardListener : public ads::Listener {
  public:
    void OnFinished(const std::string&, ads::ShowResult result) override {
        if (result == ads::ShowResult::Failed) {
            log::warning("The ad did not finish due to an error");
            return;
        }
        // Any result other than Finished ends here without a payment, and unlike a failure it is
        // not logged.
        if (result != ads::ShowResult::Finished) return;
        Engine* engine = Engine::currentOrNull();
        Prefs* prefs = engine ? engine->service<Prefs>() : nullptr;
        if (!prefs) return;
        // Saved before the refresh, because Refresh reads the count back from the prefs: 120 books
        // show as 130.
        prefs->writeInt(progress::kTotalBooks, prefs->readInt(progress::kTotalBooks) + AdvertisementFreeBook::kReward);
        if (Object* shown = engine->find("BooksBalance"))
            if (auto* balance = shown->component<BooksBalance>()) balance->Refresh();
    }
};

std::shared_ptr<RewardListener>& rewardListener() {
    static auto listener = std::make_shared<RewardListener>();
    return listener;
}

}  // namespace

void AdvertisementFreeBook::onCreate() {
    if (gameId.empty()) gameId = settings().get("advertisingGameId");
    ads::service().AddListener(rewardListener());
    ads::service().Initialize(gameId, true);
}

void AdvertisementFreeBook::ShowRewardedVideo() { ads::service().Show(myPlacementId); }

ZB_COMPONENT(AdvertisementFreeBook, f.field("gameId", &AdvertisementFreeBook::gameId)
                                        .field("myPlacementId", &AdvertisementFreeBook::myPlacementId)
                                        .message("ShowRewardedVideo", &AdvertisementFreeBook::ShowRewardedVideo));

}  // namespace zb
