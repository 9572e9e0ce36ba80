// Small value types shared by every engine module: vectors, rotations, colours, rectangles.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace zb {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kRadPerDeg = kPi / 180.0f;
constexpr float kDegPerRad = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

// A rotation. The game turns objects about z almost exclusively, but the engine keeps a full
// quaternion so that data files may say anything.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    static Quat identity() { return {}; }
    // Euler angles in degrees, applied z, then x, then y (the order the editor data uses).
    static Quat fromAngles(float ex, float ey, float ez);
    static Quat fromAngles(Vec3 e) { return fromAngles(e.x, e.y, e.z); }
    // fromAngles(0, 0, ez) to the bit, without working out the two unturned axes.
    static Quat aboutZ(float ez);
    Vec3 angles() const;
    // Inline: world rotations multiply up the parents every time they are asked for.
    Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 rotate(Vec3 v) const {
        // v' = q v q*, expanded.
        const Vec3 u{x, y, z};
        const Vec3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
    bool operator==(const Quat&) const = default;

  private:
    static Vec3 cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
};

// Quat::aboutZ of an angle, kept while the angle asked for stays the same to the bit: a turn
// by a fixed step, or a pose that holds still, needs no trigonometry after the first time.
class ZTurnMemo {
  public:
    Quat operator()(float degrees) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(degrees);
        if (!valid_ || bits != bits_) {
            bits_ = bits;
            turn_ = Quat::aboutZ(degrees);
            valid_ = true;
        }
        return turn_;
    }

  private:
    std::uint32_t bits_ = 0;
    Quat turn_;
    bool valid_ = false;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Critically damped smoothing of a value toward a target (the camera's follow).
float smoothTowards(float current, float target, float& velocity, float smoothTime, float delta);
Vec3 smoothTowards(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float delta);

}  // namespace zb
