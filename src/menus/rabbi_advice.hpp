// RabbiAdvice: the advice screen shows one of the rabbi's sayings, picked at random.
#pragma once

#include <string>
#include <vector>

#include "platform/object.hpp"

namespace zb {

class TextMesh;

class RabbiAdvice : public Component {
  public:
    std::vector<std::string> advicesText;  // set in the scene
    Ref<TextMesh> adviceText;              // "Bg/Advice"

    void onCreate() override;
};

}  // namespace zb
