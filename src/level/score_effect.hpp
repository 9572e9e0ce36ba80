// ScoreEffect: a score pop-up fader on a text mesh; rises 100 units in 0.96 s, fades in 1.2 s.
#pragma once

#include "level/score_effect_fade.hpp"
#include "platform/math.hpp"
#include "platform/object.hpp"

namespace zb {

class TextMesh;

class ScoreEffect : public Component {
  public:
    Ref<TextMesh> text;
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
