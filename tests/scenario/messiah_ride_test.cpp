// Every scene that can give the hero a Messiah gives him a ride worth the name: a story level
// its own length, the endless mode the store's length for each Messiah duration it sells.
#include <gtest/gtest.h>

#include <string>

#include "data/store_data.hpp"
#include "level/manager.hpp"
#include "platform/engine.hpp"
#include "scenario/session_run.hpp"
#include "world/box_air.hpp"
#include "world/box_ground.hpp"
#include "world/collect_messiah.hpp"
#include "world/magen_david.hpp"
#include "world/power_up_distance.hpp"
#include "world/special_items.hpp"

namespace zb {
namespace {

// Some four seconds of riding: anything shorter is over before a player has used it.
constexpr float kShortestRide = 2000;

// A box may hold the Messiah; the pickup and the star start the ride.
bool canProduceAMessiah(const Engine& engine) {
    return engine.findComponent<BoxAir>() || engine.findComponent<BoxGround>() ||
           engine.findComponent<CollectMessiah>() || engine.findComponent<MagenDavid>();
}

TEST(MessiahRide, EveryStoryLevelThatCanProduceOneHasARealLength) {
    int producing = 0;
    for (int level = 1; level <= 30; ++level) {
        SCOPED_TRACE(level);
        test::SessionRun run(std::to_string(level), 3);
        if (!canProduceAMessiah(run.engine())) continue;
        ++producing;
        ASSERT_TRUE(SpecialItems::Instance) << "a Messiah here would have no one to start it";
        EXPECT_GE(power_up::MessiahDistance(SpecialItems::Instance->messiahEndDistance), kShortestRide);
    }
    EXPECT_GT(producing, 0);  // the search itself finds them
}

TEST(MessiahRide, EachBoughtDurationInTheEndlessModeRidesFurther) {
    test::SessionRun run("EndlessMode", 3);
    ASSERT_TRUE(Manager::Instance && Manager::Instance->endless);
    ASSERT_TRUE(SpecialItems::Instance && StoreData::Instance);
    float shorter = 0;
    for (int bought = 0; bought <= 5; ++bought) {
        SCOPED_TRACE(bought);
        StoreData::Instance->MessiahDuration(bought);
        const float ride = power_up::MessiahDistance(SpecialItems::Instance->messiahEndDistance);
        EXPECT_GE(ride, kShortestRide);
        EXPECT_GT(ride, shorter);
        shorter = ride;
    }
}

}  // namespace
}  // namespace zb
