// PassageKeys: the zone at the mouth of a slide passage that holds a sliding hero's keys
// (DisableKeys), so that a jump or a punch asked for inside is remembered and made at SlideOut,
// which gives the keys back. A hero who is not sliding keeps his keys: SlideOut would not
// return them to him.
#pragma once

#include "platform/object.hpp"

namespace zb {

class PassageKeys : public Component {
  public:
    void onOverlapBegin(Collider& other) override;
};

}  // namespace zb
