// Blood: the red overlay on the hero that flashes when he is hurt and fades over ~100 frames.
#pragma once

#include "platform/math.hpp"
#include "level/hero_links.hpp"
#include "platform/object.hpp"

namespace zb {

class SpriteRenderer;

class Blood : public HeroHurtFlash {
  public:
    bool blood = false;  // fading
    Ref<SpriteRenderer> sprite;
    Color tempColor;

    void StartBlood() override;

    void onCreate() override;
    void onFrame() override;
};

}  // namespace zb
