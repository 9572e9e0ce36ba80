// EndLevelTrigger: the zone at the time machine whose entry by the hero finishes the level.
#pragma once

#include "platform/object.hpp"

namespace zb {

class EndLevelTrigger : public Component {
  public:
    void onOverlapBegin(Collider& other) override;
};

}  // namespace zb
