// TimeMachineDoor: the zone inside the machine; the door shuts behind the hero, the level music
// gives way to the machine's sound, the hero vanishes and the machine's effect plays.
#pragma once

#include "input/player_trigger.hpp"

namespace zb {

class Animator;
class SpriteAnimator;

class TimeMachineDoor : public PlayerTrigger {
  public:
    Ref<Animator> Door;              // on "TimeMachineAnimator"
    Ref<Object> Effect;          // "TimeMachineEffect"
    Ref<SpriteAnimator> EffectAnim;  // on Effect

    // Finds the three references and hides the effect. In onFirstFrame, so that the machine
    // may come later than this zone in the level's data.
    void onFirstFrame() override;

  protected:
    void PlayerEntered() override;
};

}  // namespace zb
