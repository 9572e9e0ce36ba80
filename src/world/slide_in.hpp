// SlideIn: the mouth of a slide passage; a hero who slides into it keeps sliding when the slide
// button is let go, until the passage's SlideOut.
#pragma once

#include "platform/object.hpp"

namespace zb {

class SlideIn : public Component {
  public:
    void onOverlapBegin(Collider& other) override;
};

}  // namespace zb
