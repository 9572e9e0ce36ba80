// Game time: the global time scale, the scaled frame time and the fixed physics step.
#pragma once

namespace zb {

struct Time {
    float timeScale = 1;
    float delta = 0;           // scaled seconds of this frame
    float realDelta = 0;   // real seconds of this frame
    double time = 0;               // game seconds since the engine started
    double realTime = 0;
    float stepDelta = 0.02f;  // game seconds of one physics step
    float maxDelta = 0.1f; // a longer frame (a stall) counts as this much
    long frameNumber = 0;
    bool inStep = false;
};

}  // namespace zb
