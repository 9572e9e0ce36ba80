// A level's controls for tests: the GUI scene fixture, a hero whose components stay asleep
// (so only what the controls write to them changes), and scripted input by frame.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "input/gui_resize.hpp"
#include "level/player.hpp"
#include "level/player_controller.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/input_dispatch.hpp"
#include "platform/screen.hpp"
#include "platform/screen_image.hpp"

namespace zb::test {

class ControlsTest : public ::testing::Test {
  protected:
    Engine engine;
    std::shared_ptr<InputState> input = std::make_shared<InputState>();
    std::map<long, std::vector<InputEvent>> script;  // frame → events applied at its start

    void SetUp() override {
        Screen::setSize(960, 640);
        input->setScreenHeight(640);
        installInput(engine, input, [this](InputState& in, long frame) {
            for (const InputEvent& e : script[frame]) in.apply(e);
        });
    }
    void TearDown() override { Screen::setSize(1280, 720); }

    void loadGui() {
        ASSERT_TRUE(engine.loadSceneNow(std::string(ZOLBAR_SOURCE_DIR) +
                                        "/tests/fixtures/controls/level_gui.scene.json"));
    }
    // After loadGui (a scene load destroys what was there). "Player" with the hero's controller and
    // body, disabled so that they never run.
    PlayerController& addHero() {
        Object& p = engine.CreateObject("Player");
        auto& pc = p.attach<PlayerController>();
        pc.enabled = false;
        p.attach<Player>().enabled = false;
        return pc;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60);
    }
    long frameNow() const { return engine.time.frameNumber; }

    GuiResize& button(const char* path) { return *engine.find(path)->component<GuiResize>(); }
    float y(const char* path) {
        return engine.find(path)->component<ScreenImage>()->pixelInset.y;
    }
};

}  // namespace zb::test
