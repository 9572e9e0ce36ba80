// A game world for the menu tests: the shipped scenes and build list, prefs in memory, silent
// audio, and taps that reach world buttons the way a player's do (through the cameras).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/engine_services.hpp"
#include "platform/audio_source.hpp"
#include "platform/engine.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/input.hpp"
#include "platform/input_dispatch.hpp"
#include "platform/loader.hpp"
#include "platform/mouse_press.hpp"
#include "platform/prefs.hpp"
#include "platform/screen.hpp"

namespace zb::test {

struct NavWorld {
    NavWorld() : prefs(std::make_shared<Prefs>(Prefs::inMemory())), engine(std::make_unique<Engine>()) {
        Screen::setSize(1280, 720);
        input->setScreenHeight(720);
        engine->setService<Prefs>(prefs);
        installInput(*engine, input, [this](InputState& in, long) {
            auto now = std::move(pending);
            pending.clear();
            for (auto& f : now) f(in);
            Graphics::of(*engine).derivePointerPresses(in);
            deliverMousePresses(*engine, in);
        });
        Audio::Config config;
        config.openDevice = false;
        audio = installAudio(*engine, config);
        std::string error;
        engine->setBuildList(loader::loadBuildList("scenes/build.json", error));
    }

    bool load(const std::string& scene) { return engine->loadSceneNow(scene); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0f / 60);
    }
    // A tap on the object at `path` (a world button or a screen image), as a replay does it;
    // false when there is nothing there to tap.
    bool tap(const std::string& path) {
        auto at = app::screenCentreOf(*engine, path);
        if (!at) return false;
        pending.push_back([p = *at](InputState& in) { in.onTap(p.x, p.y); });
        frames(3);
        return true;
    }
    void key(const char* name) {
        pending.push_back([name](InputState& in) { in.onKey(name, true); });
        frames(1);
        pending.push_back([name](InputState& in) { in.onKey(name, false); });
        frames(1);
    }
    std::string scene() const { return engine->currentScene().name; }

    std::shared_ptr<Prefs> prefs;
    std::shared_ptr<InputState> input = std::make_shared<InputState>();
    std::unique_ptr<Engine> engine;
    std::shared_ptr<Audio> audio;
    std::vector<std::function<void(InputState&)>> pending;
};

}  // namespace zb::test
