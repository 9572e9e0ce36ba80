// A small world for the menu tests: prefs, input, silent audio and tweens, and a build list with
// the real story and advice scenes, the main screen and thirty empty levels.
#pragma once

#include <memory>
#include <string>

#include "platform/audio_source.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/input_dispatch.hpp"
#include "platform/prefs.hpp"
#include "platform/tween.hpp"

namespace zb::test {

// Built on ZOLBAR_SOURCE_DIR, so the path does not depend on the directory the tests are run from.
inline std::string menuFixture(const std::string& name) {
    return std::string(ZOLBAR_SOURCE_DIR) + "/tests/fixtures/menus/" + name + ".scene.json";
}

struct MenuWorld {
    // Each index must equal the place at which the constructor adds that scene: the main screen is
    // 0 and the levels are 1 to 30, so the first story scene lands on 31.
    static constexpr int kStoryBegin = 31, kStoryEnd = 32, kAdvice = 33, kSettingsMenu = 34,
                         kPopUpLevel = 35, kLevelsMenu = 36;

    // A test that passes in its own store can fill it beforehand, or hand it to a second world to
    // see what was kept. Without one, each world starts with an empty store in memory.
    explicit MenuWorld(std::shared_ptr<Prefs> store = std::make_shared<Prefs>(Prefs::inMemory()))
        : prefs(std::move(store)), engine(std::make_unique<Engine>()) {
        engine->setService<Prefs>(prefs);
        installInput(*engine, input, nullptr);
        Audio::Config config;
        // No sound device is opened, so the tests also run on a machine without one.
        config.openDevice = false;
        audio = installAudio(*engine, config);
        installTweens(*engine);
        const std::string scenes = std::string(ZOLBAR_SOURCE_DIR) + "/assets/scenes/";
        std::vector<SceneInfo> list{{"MainScreen", 0, menuFixture("empty")}};
        for (int i = 1; i <= 30; ++i)
            list.push_back({"Level" + std::to_string(i), i, menuFixture("empty")});
        list.push_back({"StoryScreenBegin", kStoryBegin, scenes + "StoryScreenBegin.scene.json"});
        list.push_back({"StoryScreenEnd", kStoryEnd, scenes + "StoryScreenEnd.scene.json"});
        list.push_back({"RabbiAdvice", kAdvice, scenes + "RabbiAdvice.scene.json"});
        list.push_back({"SettingsMenu", kSettingsMenu, menuFixture("settings")});
        list.push_back({"PopUpLevel", kPopUpLevel, menuFixture("popup")});
        list.push_back({"LevelsMenu", kLevelsMenu, scenes + "LevelsMenu.scene.json"});
        engine->setBuildList(list);
    }

    bool load(const std::string& scene) { return engine->loadSceneNow(scene); }
    void frame() { engine->frame(1.0f / 60); }
    void run(float seconds) {
        // Adding a half rounds to the nearest whole frame: 0.26 seconds is 15.6 frames, and 16 are
        // run.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) frame();
    }
    const std::string& scene() const { return engine->currentScene().name; }
    Object* find(const std::string& path) const { return engine->find(path); }

    std::shared_ptr<Prefs> prefs;
    std::shared_ptr<InputState> input = std::make_shared<InputState>();
    // Members are destroyed in reverse order, so the engine goes while the prefs and input
    // declared above it still exist.
    std::unique_ptr<Engine> engine;
    std::shared_ptr<Audio> audio;
};

}  // namespace zb::test
