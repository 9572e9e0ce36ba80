// CaveIn: a cave's exit zone. It carries the hero to the scene's "CaveOut" point on the surface,
// where he stands for 2 s before he runs on with jumping and sliding given back.
#pragma once

#include "platform/object.hpp"
#include "platform/routine.hpp"

namespace zb {

class CaveIn : public Component {
  public:
    static constexpr float kStandTime = 2;

    Ref<Object> Player;   // "Player"
    Ref<Object> CaveOut;  // "CaveOut"

    void onFirstFrame() override;
    void onOverlapBegin(Collider& other) override;

  private:
    Routine RunAgain();
};

}  // namespace zb
