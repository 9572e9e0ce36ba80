// StoryDisableMenuButton: hides its button in level 30, which the closing story follows.
#pragma once

#include "platform/object.hpp"

namespace zb {

class StoryDisableMenuButton : public Component {
  public:
    static constexpr int kLastLevel = 30;

    void onCreate() override;
};

}  // namespace zb
