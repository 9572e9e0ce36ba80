// OpenAllLevels: a testers' button that unlocks all thirty story levels.
#pragma once

#include "platform/object.hpp"

namespace zb {

class OpenAllLevels : public Component {
  public:
    static constexpr int kLevels = 30;

    void OpenLevels();
};

}  // namespace zb
