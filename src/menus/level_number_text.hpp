// LevelNumberText: writes "Level N" (the scene's build index) into its own text mesh.
#pragma once

#include "platform/object.hpp"

namespace zb {

class TextMesh;

class LevelNumberText : public Component {
  public:
    Ref<TextMesh> levelText;

    void onCreate() override;
};

}  // namespace zb
