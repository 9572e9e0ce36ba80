/*
 * Runs the pop-up rise and fade on a sprite with a slower climb of 2 s. The first frame fixes the
 * start height and colours, which the later steps work from.
 */
#include "level/score_effect_text_zal.hpp"

#include "level/score_effect_fade.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"
#include "platform/sprite_renderer.hpp"

namespace zb {

namespace {
constexpr float kRiseTime = 2.0f;
}

void ScoreEffectTextZal::onFirstFrame() {
    if (!text) text = component<SpriteRenderer>();
    if (text) popup::Prepare(*text, colorA, colorB);
    rise_.begin(transform(), kRiseTime);
}

void ScoreEffectTextZal::onFrame() {
    rise_.step(transform(), time().delta);
    // With the default duration of 1.2 the sprite is fully clear while the climb still has about
    // 0.8 s to go; the two do not wait for each other.
    if (text) popup::Fade(*text, colorA, colorB, t, duration, time().delta);
}

ZB_COMPONENT(ScoreEffectTextZal, f.field("text", &ScoreEffectTextZal::text)
                                     .field("colorA", &ScoreEffectTextZal::colorA)
                                     .field("colorB", &ScoreEffectTextZal::colorB)
                                     .field("duration", &ScoreEffectTextZal::duration)
                                     .field("t", &ScoreEffectTextZal::t))

}  // namespace zb
