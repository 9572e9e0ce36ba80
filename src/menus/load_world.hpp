// LoadWorld: a menu button that opens the scene named in the scene data (LoadThisWorld).
#pragma once

#include <string>

#include "platform/object.hpp"

namespace zb {

class LoadWorld : public Component {
public:
    std::string Level;  // a scene name, or a build index written as a number ("1")

    void LoadThisWorld();
};

}  // namespace zb
