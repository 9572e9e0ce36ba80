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
    p.controller = [](GameObject& o) -> PlayerController& {
        return o.AddComponent<PlayerControllerHopper>();
    };
    p.body = [](GameObject& o) -> Player& { return o.AddComponent<PlayerHopper>(); };
    p.manager = [](GameObject& o) -> Manager& { return o.AddComponent<ManagerHopper>(); };
    return p;
}

struct HopperScene : HeroScene {
    ScoreHopper* score = nullptr;
    HopperScene() : HeroScene(true, hopperParts()) {
        score = &engine.Find("MainScripts")->AddComponent<ScoreHopper>();
    }
    PlayerControllerHopper& hopper() { return static_cast<PlayerControllerHopper&>(*pc); }
    ManagerHopper& hopperManager() { return static_cast<ManagerHopper&>(*manager); }
};

}  // namespace zb::test
