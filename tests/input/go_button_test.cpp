// The start tap: any touch that begins, anywhere, starts the run and slides the buttons in;
// the start button's effect animation removes its display when it ends.
#include <gtest/gtest.h>

#include "controls_fixture.hpp"
#include "input/go_button.hpp"
#include "platform/animator.hpp"

namespace zb::test {
namespace {

class GoButtonTest : public ControlsTest {
  protected:
    PlayerController* pc = nullptr;
    Animator* anim = nullptr;
    GoButton* go = nullptr;

    void SetUp() override {
        ControlsTest::SetUp();
        loadGui();
        pc = &addHero();
        Object& guiCamera = engine.CreateObject("GuiCamera");
        engine.CreateObject("GoButton", &guiCamera);  // the start button's display
        Object& root = engine.CreateObject("GoButton");
        Object& go1 = engine.CreateObject("GoButton", &root);
        Object& button = engine.CreateObject("Go_Button", &go1);
        anim = &button.attach<Animator>();
        auto clips = std::make_shared<anim::ClipSet>();
        anim::Clip effect;
        effect.name = "GoButtonEffect";
        effect.fps = 30;
        effect.frames = 15;
        effect.events.push_back({15, "goBtnCompleteDelegate"});
        clips->states["GoButtonEffect"] = effect;
        anim->setClips(clips);
        go = &button.attach<GoButton>();
        frames(1);
    }
    bool allSlidingUp() {
        for (const char* p : {"GUI/JumpButton", "GUI/SlideButton", "GUI/HitButton",
                              "GUI/PauseButton", "GUI/RestartButton"})
            if (!button(p).slideUp) return false;
        return true;
    }
};

TEST_F(GoButtonTest, TapAnywhereStartsTheRun) {
    EXPECT_FALSE(allSlidingUp());
    EXPECT_FALSE(pc->run);
    script[frameNow()].push_back(InputEvent::tap({900, 40}));  // far from the start button
    frames(1);
    EXPECT_TRUE(allSlidingUp());
    EXPECT_TRUE(pc->run);
    EXPECT_EQ(anim->currentStateName(), "GoButtonEffect");

    // The effect's end removes the display, not the start button component.
    frames(40);
    EXPECT_EQ(engine.find("GuiCamera/GoButton"), nullptr);
    ASSERT_NE(engine.find("GoButton/GoButton/Go_Button"), nullptr);

    // It keeps answering every touch that begins, the second finger of a frame included.
    for (const char* p : {"GUI/JumpButton", "GUI/SlideButton", "GUI/HitButton", "GUI/PauseButton",
                          "GUI/RestartButton"})
        button(p).slideUp = false;
    pc->run = false;
    script[frameNow()].push_back(InputEvent::touch(3, TouchPhase::Began, {100, 100}));
    frames(1);
    EXPECT_TRUE(allSlidingUp());
    EXPECT_TRUE(pc->run);
}

TEST_F(GoButtonTest, HeldOrEndingTouchesDoNotStartIt) {
    script[frameNow()].push_back(InputEvent::touch(1, TouchPhase::Began, {100, 100}));
    frames(1);
    pc->run = false;
    frames(3);  // the same finger held down
    EXPECT_FALSE(pc->run);
    script[frameNow()].push_back(InputEvent::touch(1, TouchPhase::Ended, {100, 100}));
    frames(1);
    EXPECT_FALSE(pc->run);
}

}  // namespace
}  // namespace zb::test
