// ScoreEffectText: a score pop-up fader on a 2D sprite; rises 100 units in 1.2 s, fades in 1.2 s.
#pragma once

#include "level/score_effect_fade.hpp"
#include "platform/math.hpp"
#include "platform/object.hpp"

namespace zb {

class SpriteRenderer;

class ScoreEffectText : public Component {
  public:
    Ref<SpriteRenderer> text;
    Color colorA;
    Color colorB;
    float duration = 1.2f;
    float t = 0;

    void onFirstFrame() override;
    void onFrame() override;

  private:
    popup::Rise rise_;
};

}  // namespace zb
