// PlayerTrigger: the base of the trigger zones that react to the hero alone (the tutorial gates,
// the zoom zones and the time-machine camera zone).
#pragma once

#include "platform/object.hpp"

namespace zb {

class PlayerTrigger : public Component {
  public:
    // Calls PlayerEntered when the entering object is named exactly "Player". A zone stays
    // armed: every entry repeats its effect.
    void onOverlapBegin(Collider& other) override;
    void Enter(Object& other);

  protected:
    virtual void PlayerEntered() = 0;
};

}  // namespace zb
