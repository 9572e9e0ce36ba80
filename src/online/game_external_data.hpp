// GameExternalData: the addresses of the game's pages in the app stores (settings).
#pragma once

#include <string>

#include "platform/object.hpp"

namespace zb {

class GameExternalData : public Component {
  public:
    static inline Ref<GameExternalData> Instance;
    std::string AndroidGameUrl;
    std::string IOSGameUrl;
    void onCreate() override;
};

}  // namespace zb
