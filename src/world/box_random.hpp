// BoxRandom: keeps one of the level's boxes, drawn when the level starts, and puts the rest away.
#pragma once

#include <vector>

#include "platform/object.hpp"

namespace zb {

class BoxRandom : public Component {
  public:
    std::vector<Ref<Object>> Boxes;  // every object tagged "Box" at the start
    int rand = 0;                        // index of the box that stays

    void onFirstFrame() override;
};

}  // namespace zb
