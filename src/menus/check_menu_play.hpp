// CheckMenuPlay: a menu scene starts the menu music unless it is already playing.
#pragma once

#include "platform/object.hpp"

namespace zb {

class CheckMenuPlay : public Component {
  public:
    void onCreate() override;
};

}  // namespace zb
