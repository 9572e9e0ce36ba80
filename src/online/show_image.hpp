// ShowImage: fetches the server's image when its scene starts (the reply is not shown).
#pragma once

#include <string>

#include "platform/object.hpp"

namespace zb {

class ShowImage : public Component {
  public:
    std::string secretKey;  // the image secret (a setting)
    std::string url;
    void onFirstFrame() override;
};

}  // namespace zb
