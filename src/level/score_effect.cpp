/*
 * Runs a score pop-up on a text mesh by passing its own state to the shared popup helpers. The
 * climb and the fade keep separate clocks fed by the same frame delta, so the climb ends at 0.96 s
 * while the fade lasts for `duration`.
 */
#include "level/score_effect.hpp"

#include "level/score_effect_fade.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"
#include "platform/text_mesh.hpp"

namespace zb {

namespace {
constexpr float kRiseTime = 0.96f;
}

void ScoreEffect::onFirstFrame() {
    if (!text) text = component<TextMesh>();
    // Overwrites colorA and colorB from the mesh's current colour, so values set through the
    // fields do not survive.
    if (text) popup::Prepare(*text, colorA, colorB);
    rise_.begin(transform(), kRiseTime);
}

void ScoreEffect::onFrame() {
    rise_.step(transform(), time().delta);
    if (text) popup::Fade(*text, colorA, colorB, t, duration, time().delta);
}

ZB_COMPONENT(ScoreEffect, f.field("text", &ScoreEffect::text)
                              .field("colorA", &ScoreEffect::colorA)
                              .field("colorB", &ScoreEffect::colorB)
                              .field("duration", &ScoreEffect::duration)
                              .field("t", &ScoreEffect::t))

}  // namespace zb
