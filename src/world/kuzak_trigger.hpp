// KuzakTrigger: the zone above a running Cossack where the hero's ground slam lands on him.
#pragma once

#include "platform/object.hpp"

namespace zb {

class Kuzak;

class KuzakTrigger : public Component {
  public:
    Ref<Object> Kuzak;       // the Cossack's root (this trigger's parent)
    Ref<zb::Kuzak> KuzakScript;  // on the root's child "Kuzak"

    void onFirstFrame() override;
    void onOverlapBegin(Collider& other) override;
};

}  // namespace zb
