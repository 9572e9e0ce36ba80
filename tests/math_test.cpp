#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/math.hpp"

namespace zb {

TEST(Math, EulerRoundTripAboutZ) {
    for (float z : {0.f, 30.f, 90.f, 180.f, 270.f}) {
        Vec3 e = Quat::fromAngles(0, 0, z).angles();
        EXPECT_NEAR(e.z, z, 1e-3f);
    }
    Vec3 r = Quat::fromAngles(0, 0, 90).rotate({1, 0, 0});
    EXPECT_NEAR(r.x, 0, 1e-5f);
    EXPECT_NEAR(r.y, 1, 1e-5f);
}

// The turn about z alone must be the general turn to the bit (the replays depend on it): signed
// zeros, tiny, huge and non-finite angles, whole and fractional degrees, and arbitrary bit patterns.
TEST(Math, EulerZIsTheGeneralTurnToTheBit) {
    std::vector<float> angles = {0.f, -0.f, 1e-45f, -1e-45f, 1e-30f, 360.f, -360.f, 720.f,
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::lowest(),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
    for (int i = -100000; i <= 100000; ++i) angles.push_back(static_cast<float>(i) * 0.0137f);
    std::uint32_t bits = 12345;
    for (int i = 0; i < 200000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        angles.push_back(f);
    }
    int differing = 0;
    for (float a : angles) {
        const Quat fast = Quat::aboutZ(a), general = Quat::fromAngles(0, 0, a);
        if (std::memcmp(&fast, &general, sizeof fast) != 0 && ++differing <= 5)
            ADD_FAILURE() << "angle " << a << ": " << fast.x << " " << fast.y << " " << fast.z
                          << " " << fast.w << " vs " << general.x << " " << general.y << " "
                          << general.z << " " << general.w;
    }
    EXPECT_EQ(differing, 0);
}

// A kept turn is always the turn of the angle asked for now, whatever was asked before.
TEST(Math, ZTurnMemoIsEulerZOfTheAngleAskedFor) {
    ZTurnMemo memo;
    for (float a : {0.f, -0.f, -0.f, 0.f, 30.f, 30.f, -30.f, 1e-45f, 0.f}) {
        const Quat kept = memo(a), fresh = Quat::aboutZ(a);
        EXPECT_EQ(std::memcmp(&kept, &fresh, sizeof kept), 0) << a;
    }
}

TEST(Math, SmoothTowardsReachesTargetWithoutOvershoot) {
    float v = 0, x = 0;
    for (int i = 0; i < 600; ++i) {
        x = smoothTowards(x, 10, v, 0.3f, 1 / 60.f);
        EXPECT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10, 1e-2f);
}

}  // namespace zb
