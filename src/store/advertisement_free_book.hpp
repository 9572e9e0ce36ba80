// AdvertisementFreeBook: shows a rewarded advertisement on request ("ShowRewardedVideo") and
// adds 10 books for each one watched to the end. The reward comes from one listener that lives
// as long as the application, so an advertisement finished after its scene was replaced pays
// once, on whatever scene is current.
#pragma once

#include <string>

#include "platform/object.hpp"

namespace zb {

class AdvertisementFreeBook : public Component {
  public:
    static constexpr int kReward = 10;

    std::string gameId;  // the "advertisingGameId" setting when the scene leaves it empty
    std::string myPlacementId = "rewardedVideo";

    void ShowRewardedVideo();

    void onCreate() override;
};

}  // namespace zb
