// The on-screen controls in a level: action-button requests from pointer presses, sliding the
// buttons in and out, showing and hiding them, pause and resume.
#include <gtest/gtest.h>

#include "controls_fixture.hpp"
#include "input/gui_buttons_slide.hpp"
#include "input/script_controls.hpp"
#include "input/tap_message.hpp"
#include "level/manager.hpp"
#include "platform/log.hpp"
#include "platform/resources.hpp"

namespace zb::test {
namespace {

using Controls = ControlsTest;

struct Flags {
    bool jump, slide, hit;
    int doubleJumpNum;
};

TEST_F(Controls, PointerPressesHoldExclusiveRequests) {
    loadGui();
    PlayerController& pc = addHero();
    frames(1);
    struct Step {
        const char* target;
        bool down;
        Flags after;
    };
    // Presses as a replay names them; each row is one frame.
    const Step steps[] = {
        {"GUI/JumpButton", true, {true, false, false, 1}},
        {"GUI/HitButton", true, {false, false, true, 1}},    // hit takes over from jump
        {"GUI/HitButton", false, {false, false, false, 1}},  // and releasing it restores nothing
        {"GUI/JumpButton", false, {false, false, false, 1}},
        {"GUI/SlideButton", true, {false, true, false, 1}},
        {"GUI/JumpButton", true, {true, false, false, 2}},  // every press counts
        {"GUI/JumpButton", false, {false, false, false, 2}},
        {"GUI/JumpButton", true, {true, false, false, 3}},
        {"GUI/SlideButton", false, {true, false, false, 3}},  // releases only its own flag
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.target) + (s.down ? " down" : " up"));
        script[frameNow()].push_back(InputEvent::pointer(s.target, s.down));
        frames(1);
        EXPECT_EQ(pc.isJumpingNew, s.after.jump);
        EXPECT_EQ(pc.isSlidingNew, s.after.slide);
        EXPECT_EQ(pc.isHitNew, s.after.hit);
        EXPECT_EQ(pc.doubleJumpNum, s.after.doubleJumpNum);
    }
}

TEST_F(Controls, PressWithoutHeroDoesNothing) {
    loadGui();
    frames(1);
    script[frameNow()].push_back(InputEvent::pointer("GUI/JumpButton", true));
    log::Capture cap;
    frames(1);
    EXPECT_EQ(cap.count("error"), 0u);
}

TEST_F(Controls, ButtonsStartOffScreenScaledToTheScreen) {
    Screen::setSize(1920, 1080);
    loadGui();
    frames(1);
    const struct {
        const char* path;
        Rect rect;
    } expected[] = {
        {"GUI/JumpButton", {0, -500, 240, 240}},    {"GUI/HitButton", {-240, -500, 240, 240}},
        {"GUI/SlideButton", {240, -500, 240, 240}}, {"GUI/PauseButton", {-300, 0, 240, 240}},
        {"GUI/RestartButton", {-540, 0, 240, 240}},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.path);
        auto* image = engine.find(e.path)->component<ScreenImage>();
        EXPECT_EQ(image->pixelInset, e.rect);
        EXPECT_EQ(image->color.a, 1);
    }
}

TEST_F(Controls, SlideUpBringsEnabledButtonsInAndGatesOpenTheRest) {
    loadGui();
    button("GUI/JumpButton").btnEnable = false;
    frames(1);
    EXPECT_FALSE(engine.find("GUI/JumpButton")->liveSelf());  // disabled: hidden

    GuiButtonsSlide::Instance->SlideUp();
    frames(40);
    EXPECT_FLOAT_EQ(y("GUI/SlideButton"), 10);
    EXPECT_FLOAT_EQ(y("GUI/HitButton"), 10);
    EXPECT_FLOAT_EQ(y("GUI/PauseButton"), -125);  // 120 high: stops once above -120
    EXPECT_FLOAT_EQ(y("GUI/JumpButton"), -500);
    EXPECT_FALSE(engine.find("GUI/JumpButton")->liveSelf());

    // The gate's call shows the button and slides it in from where it stood.
    GuiButtonsSlide::Instance->EnableJump();
    frames(1);
    EXPECT_TRUE(engine.find("GUI/JumpButton")->liveSelf());
    frames(40);
    EXPECT_FLOAT_EQ(y("GUI/JumpButton"), 10);

    // Messiah mode: the slide button leaves the screen but stays available.
    GuiButtonsSlide::Instance->DisableSlide();
    frames(40);
    EXPECT_FLOAT_EQ(y("GUI/SlideButton"), -515);
    EXPECT_TRUE(button("GUI/SlideButton").btnEnable);
    EXPECT_TRUE(engine.find("GUI/SlideButton")->liveSelf());
    GuiButtonsSlide::Instance->EnableSlide();
    frames(40);
    EXPECT_FLOAT_EQ(y("GUI/SlideButton"), 10);

    GuiButtonsSlide::Instance->SlideDown();
    frames(40);
    for (const char* p : {"GUI/JumpButton", "GUI/SlideButton", "GUI/HitButton"})
        EXPECT_FLOAT_EQ(y(p), -515) << p;
    EXPECT_FLOAT_EQ(y("GUI/PauseButton"), 5);
}

// A window that changes size (fullscreen, a drag) keeps each button in its place with its share
// of the screen; a bottom button's slide position is fixed pixels and stays.
TEST_F(Controls, ButtonsScaleWithTheScreenWhenItChangesSize) {
    loadGui();
    frames(1);
    GuiButtonsSlide::Instance->SlideUp();
    frames(60);
    auto rect = [this](const char* p) {
        return engine.find(p)->component<ScreenImage>()->pixelInset;
    };
    const Rect hit = rect("GUI/HitButton"), pause = rect("GUI/PauseButton");
    Screen::setSize(1920, 1280);
    frames(1);
    const Rect hit2 = rect("GUI/HitButton"), pause2 = rect("GUI/PauseButton");
    EXPECT_EQ(hit2, (Rect{2 * hit.x, hit.y, 2 * hit.width, 2 * hit.height}));
    EXPECT_EQ(pause2, (Rect{2 * pause.x, 2 * pause.y, 2 * pause.width, 2 * pause.height}));
    EXPECT_FLOAT_EQ(button("GUI/HitButton").screenWidth, 1920);
}

TEST_F(Controls, HideControlsHidesAllFiveUntilUnhidden) {
    loadGui();
    button("GUI/HitButton").btnEnable = false;
    frames(1);
    auto* controls = engine.find("GUI")->component<ScriptControls>();
    const char* paths[] = {"GUI/JumpButton", "GUI/SlideButton", "GUI/HitButton", "GUI/PauseButton",
                           "GUI/RestartButton"};
    for (const char* p : paths)
        EXPECT_EQ(engine.find(p)->liveSelf(), std::string(p) != "GUI/HitButton") << p;
    controls->HideControls();
    frames(1);
    for (const char* p : paths) EXPECT_FALSE(engine.find(p)->liveSelf()) << p;
    controls->UnHideControls();
    frames(1);
    EXPECT_TRUE(engine.find("GUI/JumpButton")->liveSelf());
    EXPECT_FALSE(engine.find("GUI/HitButton")->liveSelf());
}

// Pause and resume through the manager on either of its two object names.
class PauseTest : public ControlsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PauseTest, PauseStopsTimeAndShowsTheMenuResumeRestores) {
    loadGui();
    Object& scripts = engine.CreateObject(GetParam());
    auto& manager = scripts.attach<Manager>();
    manager.enabled = false;
    Object* menu = engine.find("PauseMenu(Clone)");
    manager.PauseMenuInstance = menu;
    frames(1);
    auto* controls = engine.find("GUI")->component<ScriptControls>();
    Object* pauseIcon = engine.find("GUI/PauseButton/PauseIcon");
    Object* resumeIcon = engine.find("GUI/PauseButton/ResumeIcon");

    controls->PauseGame();
    EXPECT_EQ(engine.time.timeScale, 0);
    EXPECT_FALSE(pauseIcon->liveSelf());
    EXPECT_TRUE(resumeIcon->liveSelf());
    EXPECT_TRUE(menu->liveSelf());
    const double before = engine.time.time;
    frames(5);
    EXPECT_EQ(engine.time.time, before);  // game time stands still

    // The pause menu's resume button reaches the controls by a message to "GUI".
    engine.find("GUI")->sendNamed("UnPauseGame");
    EXPECT_EQ(engine.time.timeScale, 1);
    EXPECT_TRUE(pauseIcon->liveSelf());
    EXPECT_FALSE(resumeIcon->liveSelf());
    EXPECT_FALSE(menu->liveSelf());
}

INSTANTIATE_TEST_SUITE_P(ManagerObject, PauseTest,
                         ::testing::Values("MainScripts", "MainScriptsEndless"),
                         [](const auto& info) { return std::string(info.param); });

// "p" (the gamepad's Start arrives as "p") pauses and resumes as the pause button does, and
// does nothing while the end or death menu hides the controls.
TEST_F(Controls, PauseKeyTogglesThePauseWhileTheControlsShow) {
    loadGui();
    auto& manager = engine.CreateObject("MainScripts").attach<Manager>();
    manager.enabled = false;
    manager.PauseMenuInstance = engine.find("PauseMenu(Clone)");
    frames(1);
    auto pressP = [this] {
        script[frameNow()].push_back(InputEvent::keyEvent("p", true));
        script[frameNow() + 1].push_back(InputEvent::keyEvent("p", false));
        frames(2);
    };
    pressP();
    EXPECT_EQ(engine.time.timeScale, 0);
    EXPECT_TRUE(manager.PauseMenuInstance->liveSelf());
    pressP();
    EXPECT_EQ(engine.time.timeScale, 1);
    EXPECT_FALSE(manager.PauseMenuInstance->liveSelf());

    engine.find("GUI")->component<ScriptControls>()->HideControls();
    frames(1);
    pressP();
    EXPECT_EQ(engine.time.timeScale, 1);
}

TEST_F(Controls, PauseMenuTemplateResumesTheGame) {
    loadGui();
    Prefab menuTemplate = resources::loadPrefab(Manager::kPauseMenuPath);
    ASSERT_TRUE(menuTemplate);
    Object* menu = engine.spawn(menuTemplate, {500, 350, -450});
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->liveSelf());  // nothing hides the created menu, so it starts hidden
    auto& manager = engine.CreateObject("MainScripts").attach<Manager>();
    manager.enabled = false;
    manager.PauseMenuInstance = menu;
    frames(1);

    engine.find("GUI")->component<ScriptControls>()->PauseGame();
    EXPECT_TRUE(menu->liveSelf());
    script[frameNow()].push_back(InputEvent::pointer("PauseMenu(Clone)/Resume", true));
    script[frameNow() + 1].push_back(InputEvent::pointer("PauseMenu(Clone)/Resume", false));
    frames(2);
    EXPECT_EQ(engine.time.timeScale, 1);
    EXPECT_FALSE(menu->liveSelf());
}

TEST_F(Controls, PauseButtonIconFollowsTheHeroPauseFlag) {
    loadGui();
    PlayerController& pc = addHero();
    frames(1);
    auto* controls = engine.find("GUI")->component<ScriptControls>();
    pc.pause = false;
    controls->ChangePauseButtonIcon();
    EXPECT_EQ(engine.time.timeScale, 0);
    pc.pause = true;
    controls->ChangePauseButtonIcon();
    EXPECT_EQ(engine.time.timeScale, 1);
    EXPECT_TRUE(pc.pause);
}

TEST_F(Controls, MenuButtonSendsItsMessageOnRelease) {
    Object& menu = engine.CreateObject("Menu");
    auto& receiver = menu.attach<ScriptControls>();
    Object& button = engine.CreateObject("Hide", &menu);
    button.attach<TapMessage>().message = "HideControls";
    frames(1);
    script[frameNow()].push_back(InputEvent::pointer("Menu/Hide", false));  // no press first
    frames(1);
    EXPECT_TRUE(receiver.hideControls);
    script[frameNow()].push_back(InputEvent::pointer("Menu/Hide", true));
    frames(1);
    EXPECT_TRUE(receiver.hideControls);  // acts on release, not on press
    script[frameNow()].push_back(InputEvent::pointer("Menu/Hide", false));
    frames(1);
    EXPECT_FALSE(receiver.hideControls);  // the message went to the menu's root
}

}  // namespace
}  // namespace zb::test
