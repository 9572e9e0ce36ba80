// CaveKeys: a zone at the bottom of a cave; no jumping or sliding until the hero leaves it
// through the cave's exit.
#pragma once

#include "platform/object.hpp"

namespace zb {

class CaveKeys : public Component {
  public:
    void onOverlapBegin(Collider& other) override;
};

}  // namespace zb
