// LoadLevel: one button of the level grid. It opens its level when the level is unlocked; the
// first tap on level 1 of a new player shows the opening story first.
#pragma once

#include "platform/object.hpp"
#include "platform/prefab.hpp"

namespace zb {

class SpriteRenderer;

class LoadLevel : public Component {
  public:
    int MyLoadLevel = 0;  // the level number, which is its build index
    Ref<SpriteRenderer> Sprite;  // the button's "LevelOff" picture
    int LevelState = 0;          // the level's unlock value
    Prefab Loading;
    int playFirstTime = 1;

    void onCreate() override;
    void LoadLevelNumber();
    // Unlocked and built: a tap can start it.
    bool playable() const;
};

}  // namespace zb
