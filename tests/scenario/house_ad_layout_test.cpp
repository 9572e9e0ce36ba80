// The house advertisement as shipped: its ZOLBAR ribbon stands above the panel whose own ribbon
// says ENDLESS MODE, instead of covering it.
#include <gtest/gtest.h>

#include "platform/resources.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/house_advertisement.hpp"
#include "scenario/session_run.hpp"

namespace zb {
namespace {

TEST(HouseAdvertisementLayout, TheTitleRibbonLeavesThePanelsRibbonInView) {
    test::SessionRun run("MainScreen");
    Prefab ad = resources::loadPrefab(ads::HouseService::kPrefab);
    ASSERT_TRUE(ad);
    Object* shown = run.engine().spawn(ad, {0, 0, 0});
    const Rect ribbon = shown->transform.find("Ribbon")->object().component<SpriteRenderer>()->bounds();
    const Rect panel = shown->transform.find("Panel")->object().component<SpriteRenderer>()->bounds();
    EXPECT_GE(ribbon.y, panel.y + panel.height) << "the ribbons overlap";
}

}  // namespace
}  // namespace zb
