// CaveCoverOutFix: a zone past a broken cave cover that the hero reaches only if he did not fall
// in (a Messiah rider breaks covers at full speed); the pit line counts for him again.
#pragma once

#include "platform/object.hpp"

namespace zb {

class CaveCoverOutFix : public Component {
  public:
    void onOverlapBegin(Collider& other) override;
};

}  // namespace zb
