#include <gtest/gtest.h>

#include "fixtures/hero/hero_scene.hpp"

namespace zb {
namespace {

using test::HeroScene;

float heroX(const HeroScene& s) {
    return s.hero->transform.position().x;
}

TEST(SpecialItemsMessiah, BeginsSwapsTheHeroAndEndsAfterItsDistance) {
    HeroScene s;
    auto parts = s.addDonkeyParts();
    s.startRun();
    ASSERT_EQ(s.items->MessiahBlinkBody.get(), parts[0]);
    ASSERT_EQ(s.items->MessiahBlinkBodyHead.get(), parts[1]);

    s.items->BeginMessiahMode();
    EXPECT_TRUE(s.items->MessiahMode);
    EXPECT_EQ(s.pc->PlayerMode, 1);
    EXPECT_EQ(s.pc->jumpForce, s.pc->messiahJumpForce);
    EXPECT_EQ(s.pc->doubleJumpForce, s.pc->messiahDoubleJumpForce);
    EXPECT_FALSE(s.pc->Borvik->liveSelf());
    EXPECT_TRUE(s.pc->Messiah->liveSelf());
    EXPECT_EQ(s.body->playerAnimation.get(), s.messiah);
    EXPECT_FLOAT_EQ(s.engine.time.timeScale, 1.2f);
    EXPECT_FLOAT_EQ(s.body->regularTimeScale, 1.2f);
    EXPECT_FLOAT_EQ(s.body->newTimeScale, 1.7f);
    Object* burst = s.engine.find("MessiahEffect(Clone)");
    ASSERT_NE(burst, nullptr);
    EXPECT_NEAR(burst->transform.position().x, heroX(s) + 50, 1e-3);

    const float start = s.items->messiahStartDistance;
    const float end = s.items->messiahEndDistance;
    // Blinking starts 700 units before the end, red first, then white 0.4 s later.
    ASSERT_TRUE(s.frameUntil([&] { return s.pc->MessiahStartBlink; }, 400));
    EXPECT_GT(heroX(s) - start, end - SpecialItems::kBlinkLead);
    EXPECT_LT(heroX(s) - start, end - SpecialItems::kBlinkLead + 20);
    EXPECT_EQ(parts[0]->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(parts[1]->color, (Color{1, 0, 0, 1}));
    s.frame(21);  // 0.42 s at 1.2
    EXPECT_EQ(parts[0]->color, Color::white());

    ASSERT_TRUE(s.frameUntil([&] { return s.pc->PlayerMode == 0; }, 200));
    EXPECT_GT(heroX(s) - start, end);
    EXPECT_FALSE(s.items->MessiahMode);
    EXPECT_FALSE(s.pc->MessiahStartBlink);
    EXPECT_EQ(s.pc->jumpForce, 300);
    EXPECT_EQ(s.pc->doubleJumpForce, 300);
    EXPECT_FLOAT_EQ(s.engine.time.timeScale, 1);
    EXPECT_FLOAT_EQ(s.body->regularTimeScale, 1);
    EXPECT_FLOAT_EQ(s.body->newTimeScale, 1.5f);
    EXPECT_TRUE(s.pc->Borvik->liveSelf());
    EXPECT_FALSE(s.pc->Messiah->liveSelf());
    EXPECT_EQ(s.state(), "Run");
    EXPECT_EQ(parts[0]->color, Color::white());
    s.frame(60);  // a routine still waiting ends at its next call: no more red
    EXPECT_EQ(parts[0]->color, Color::white());
}

TEST(SpecialItemsMessiah, CollectedWhileSlidingBeginsWhenTheHeroStandsUp) {
    HeroScene s;
    s.startRun();
    s.pc->isSlidingNew = true;
    s.frame(2);
    ASSERT_TRUE(s.pc->playerIsSlide);
    s.items->playerIsSlideCollectedMessiah = true;  // what the pickup does during a slide
    s.frame(10);
    EXPECT_EQ(s.pc->PlayerMode, 0);
    // The lower collider left him a little above the ground: let him land, then jump,
    // which stands him up.
    ASSERT_TRUE(s.frameUntil([&] { return s.grounded(); }, 60));
    s.key("w");
    s.frame();
    EXPECT_EQ(s.pc->PlayerMode, 1);
    EXPECT_FALSE(s.items->playerIsSlideCollectedMessiah);
    EXPECT_FLOAT_EQ(s.mover->height, Player::kRunHeight);
    // The body's figure is now hidden, yet the half-second air-jump grace still runs out.
    EXPECT_FALSE(s.pc->Borvik->liveSelf());
    EXPECT_TRUE(s.pc->playerNotOnGroundCanJumpFix);
    s.frame(30);  // 0.6 s at the Messiah running scale 1.2
    EXPECT_FALSE(s.pc->playerNotOnGroundCanJumpFix);
}

TEST(SpecialItemsMessiah, APickupDuringTheModeRestartsTheDistanceAndBlinkingGoesOn) {
    HeroScene s;
    auto parts = s.addDonkeyParts();
    s.startRun();
    s.items->BeginMessiahMode();
    ASSERT_TRUE(s.frameUntil([&] { return s.pc->MessiahStartBlink; }, 400));
    s.items->BeginMessiahMode();
    EXPECT_FLOAT_EQ(s.items->messiahStartDistance, heroX(s));
    // Still blinking while far from the new end.
    bool sawRed = false, sawWhite = false;
    for (int i = 0; i < 60; ++i) {
        s.frame();
        sawRed |= parts[0]->color == Color{1, 0, 0, 1};
        sawWhite |= parts[0]->color == Color::white();
    }
    EXPECT_TRUE(sawRed && sawWhite);
    EXPECT_EQ(s.pc->PlayerMode, 1);
}

}  // namespace
}  // namespace zb
