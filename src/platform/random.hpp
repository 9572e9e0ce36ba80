// The engine's one random source; seeded so that a headless replay repeats exactly.
#pragma once

#include <cstdint>
#include <random>

namespace zb {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }

    // In [0, 1].
    float value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen_); }
    // Floats in [min, max]; ints in [min, max) as the game's data expects.
    float Range(float min, float max) { return min + (max - min) * value(); }
    int Range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(gen_);
    }

private:
    std::mt19937_64 gen_;
};

}  // namespace zb
