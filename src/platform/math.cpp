#include "platform/math.hpp"

namespace zb {

namespace {

Quat axis(float deg, float ax, float ay, float az) {
    float h = deg * kRadPerDeg * 0.5f, s = std::sin(h);
    return Quat{ax * s, ay * s, az * s, std::cos(h)};
}

}  // namespace

Quat Quat::fromAngles(float ex, float ey, float ez) {
    return axis(ey, 0, 1, 0) * axis(ex, 1, 0, 0) * axis(ez, 0, 0, 1);
}

Quat Quat::aboutZ(float ez) {
    // The y and x axes at +0 degrees are sin(+0) = +0 and cos(+0) = 1 exactly, and their product
    // is (+0, +0, +0, 1); multiplying by it (not skipping it) keeps every signed zero as it was.
    constexpr Quat unturned{0, 0, 0, 1};
    return unturned * axis(ez, 0, 0, 1);
}

Vec3 Quat::angles() const {
    // Inverse of fromAngles() for the z-x-y order; angles in [0, 360).
    float sx = 2 * (w * x - y * z);
    sx = std::clamp(sx, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
    float ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
    auto wrap = [](float r) {
        float d = r * kDegPerRad;
        while (d < 0) d += 360;
        while (d >= 360) d -= 360;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

float smoothTowards(float current, float target, float& velocity, float smoothTime, float delta) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * delta;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * delta;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never overshoot the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = delta > 0 ? (out - target) / delta : 0;
    }
    return out;
}

Vec3 smoothTowards(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float delta) {
    return {smoothTowards(current.x, target.x, velocity.x, smoothTime, delta),
            smoothTowards(current.y, target.y, velocity.y, smoothTime, delta),
            smoothTowards(current.z, target.z, velocity.z, smoothTime, delta)};
}

}  // namespace zb
