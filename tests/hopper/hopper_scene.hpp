// The hero's test level with the tap-to-fly components: the controller, body and manager of a
// Hopper level and a one-life score keeper.
#pragma once

#include "fixtures/hero/hero_scene.hpp"
#include "hopper/manager_hopper.hpp"
#include "hopper/player_controller_hopper.hpp"
#include "hopper/player_hopper.hpp"
#include "hopper/score_hopper.hpp"

namespace zb::test {

inline HeroParts hopperParts() {
    HeroParts p;
    p.controller = [](Object& o) -> PlayerController& {
        return o.attach<PlayerControllerHopper>();
    };
    p.body = [](Object& o) -> Player& { return o.attach<PlayerHopper>(); };
    p.manager = [](Object& o) -> Manager& { return o.attach<ManagerHopper>(); };
    return p;
}

struct HopperScene : HeroScene {
    ScoreHopper* score = nullptr;
    HopperScene() : HeroScene(true, hopperParts()) {
        score = &engine.find("MainScripts")->attach<ScoreHopper>();
    }
    PlayerControllerHopper& hopper() { return static_cast<PlayerControllerHopper&>(*pc); }
    ManagerHopper& hopperManager() { return static_cast<ManagerHopper&>(*manager); }
};

}  // namespace zb::test
