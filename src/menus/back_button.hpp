// BackButton: a button that opens the scene named in the scene data (GoBack).
#pragma once

#include <string>

#include "platform/object.hpp"

namespace zb {

class BackButton : public Component {
  public:
    std::string LoadLevelString;  // a scene name

    void GoBack();
};

}  // namespace zb
