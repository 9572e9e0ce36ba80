/*
 * Runs the pop-up rise and fade on a sprite, with the component's own t and duration driving the
 * colour. A missing sprite skips only the colour work; the object still climbs.
 */
#include "level/score_effect_text.hpp"

#include "level/score_effect_fade.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"
#include "platform/sprite_renderer.hpp"

namespace zb {

namespace {
constexpr float kRiseTime = 1.2f;
}

void ScoreEffectText::onFirstFrame() {
    if (!text) text = component<SpriteRenderer>();
    if (text) popup::Prepare(*text, colorA, colorB);
    rise_.begin(transform(), kRiseTime);
}

void ScoreEffectText::onFrame() {
    rise_.step(transform(), time().delta);
    // The blend comes before t advances, so with t at 0 the first call shows colorA. At a duration
    // of 1.2, a 0.06 s frame adds 0.05.
    if (text) popup::Fade(*text, colorA, colorB, t, duration, time().delta);
}

ZB_COMPONENT(ScoreEffectText, f.field("text", &ScoreEffectText::text)
                                  .field("colorA", &ScoreEffectText::colorA)
                                  .field("colorB", &ScoreEffectText::colorB)
                                  .field("duration", &ScoreEffectText::duration)
                                  .field("t", &ScoreEffectText::t))

}  // namespace zb
