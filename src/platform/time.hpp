// Game time: the global time scale, the scaled frame time and the fixed physics step.
#pragma once

namespace zb {

struct Time {
    float timeScale = 1;
    float deltaTime = 0;           // scaled seconds of this frame
    float unscaledDeltaTime = 0;   // real seconds of this frame
    double time = 0;               // game seconds since the engine started
    double unscaledTime = 0;
    float fixedDeltaTime = 0.02f;  // game seconds of one physics step
    float maximumDeltaTime = 0.1f; // a longer frame (a stall) counts as this much
    long frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace zb
