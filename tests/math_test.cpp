#include <gtest/gtest.h>

#include "platform/math.hpp"

namespace zb {

TEST(Math, EulerRoundTripAboutZ) {
    for (float z : {0.f, 30.f, 90.f, 180.f, 270.f}) {
        Vec3 e = Quat::Euler(0, 0, z).eulerAngles();
        EXPECT_NEAR(e.z, z, 1e-3f);
    }
    Vec3 r = Quat::Euler(0, 0, 90).rotate({1, 0, 0});
    EXPECT_NEAR(r.x, 0, 1e-5f);
    EXPECT_NEAR(r.y, 1, 1e-5f);
}

TEST(Math, SmoothDampReachesTargetWithoutOvershoot) {
    float v = 0, x = 0;
    for (int i = 0; i < 600; ++i) {
        x = SmoothDamp(x, 10, v, 0.3f, 1 / 60.f);
        EXPECT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10, 1e-2f);
}

}  // namespace zb
