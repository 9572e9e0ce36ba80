// The key-binding panel: a panel button waits for the next key and shows it.
#include <gtest/gtest.h>

#include "controls_fixture.hpp"
#include "input/script_input_change.hpp"
#include "platform/text_mesh.hpp"

namespace zb::test {
namespace {

using KeyPanel = ControlsTest;

TEST_F(KeyPanel, WaitingButtonTakesTheNextKey) {
    Object& panel = engine.CreateObject("Panel");
    Object& jumpLabel = engine.CreateObject("JumpLabel");
    auto& jumpText = jumpLabel.attach<TextMesh>();
    auto& sic = engine.CreateObject("Keys").attach<ScriptInputChange>();
    sic.jump = &jumpText;
    sic.configureMenu = &panel;
    sic.onCreate();  // the labels were set after creation here
    EXPECT_EQ(jumpText.shownText(), "Space");
    EXPECT_EQ(sic.keys["Up"], "w");

    Object& jumpButton = engine.CreateObject("Jump", &panel);
    auto& jumpImage = jumpButton.attach<ScreenImage>();
    auto& jumpButtonText = engine.CreateObject("Text", &jumpButton).attach<TextMesh>();
    Object& upButton = engine.CreateObject("Up", &panel);
    auto& upImage = upButton.attach<ScreenImage>();

    sic.ChangeKey(upButton);
    EXPECT_EQ(upImage.color, sic.slected);
    sic.ChangeKey(jumpButton);  // the first one goes back to idle
    EXPECT_EQ(upImage.color, sic.normal);
    EXPECT_EQ(jumpImage.color, sic.slected);

    frames(2);  // no key yet: still waiting
    EXPECT_EQ(sic.currentKey, &jumpButton);
    script[frameNow()].push_back(InputEvent::keyEvent("k", true));
    frames(1);
    EXPECT_EQ(sic.keys["Jump"], "k");
    EXPECT_EQ(jumpButtonText.shownText(), "K");
    EXPECT_EQ(jumpImage.color, sic.normal);
    EXPECT_FALSE(sic.currentKey);
    script[frameNow()].push_back(InputEvent::keyEvent("j", true));
    frames(1);
    EXPECT_EQ(sic.keys["Jump"], "k");  // nothing waits any more

    sic.CloseConfigMenu();
    EXPECT_FALSE(panel.liveSelf());
    sic.OpenConfigMenu();
    EXPECT_TRUE(panel.liveSelf());
}

}  // namespace
}  // namespace zb::test
