// TimeMachineHandOfGodTrigger: the zone before the machine that makes a Hand of God still
// carrying the hero let him go at the next ground.
#pragma once

#include "input/player_trigger.hpp"

namespace zb {

class TimeMachineHandOfGodTrigger : public PlayerTrigger {
  public:
    // The "HandOfGod" component of the hand found when triggered. It is reached by its
    // registered name and its "drop" field, so this zone needs nothing of the hand's code.
    Ref<Component> hand;

  protected:
    void PlayerEntered() override;
};

}  // namespace zb
