// SlideOut: the end of a slide passage. The hero stands up here and carries out a jump or a punch
// asked for inside the passage.
#pragma once

#include "platform/object.hpp"

namespace zb {

class SlideOut : public Component {
  public:
    void onOverlapBegin(Collider& other) override;
};

}  // namespace zb
