/*
 * Fills the level grid once, when the scene is created. Each button takes its state from the saved
 * values under its level's keys: the unlock value picks the picture, the mission record the stars,
 * and the top-score value the extra mark. The "OpenLevel" marker is shared by the whole grid and
 * goes to the first locked button the loop meets.
 */
#include "menus/load_save_manager.hpp"

#include "data/level_progress.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/registry.hpp"
#include "platform/resources.hpp"
#include "platform/services.hpp"
#include "platform/sprite_renderer.hpp"

namespace zb {

namespace {

void setSprite(Object& button, const char* sprite) {
    if (Transform* off = button.transform.find("LevelOff"))
        if (auto* r = off->object().component<SpriteRenderer>()) r->SetSprite(sprite);
}

void show(const Ref<Object>& o, bool active) {
    if (o) o->setLive(active);
}

}  // namespace

void LoadSaveManager::onCreate() {
    openLevel = engine().find("OpenLevel");
    topScore = resources::loadPrefab(kTopScorePath);
    // Must come before the loop, which reads this value back for the first button.
    prefs().writeInt(progress::LevelKey(1), 1);
    // Bounded by both containers, so a shorter or longer Levels list never indexes past
    // LevelsState.
    for (size_t i = 0; i < Levels.size() && i < LevelsState.size(); ++i) fill(i);
}

void LoadSaveManager::fill(size_t i) {
    Object* button = Levels[i].get();
    if (!button) return;
    // Slots count from 0 and levels from 1: slot 4 is level 5, in the saved keys and in the build
    // index.
    const int n = int(i) + 1;
    const std::string name = progress::LevelKey(n);
    LevelsState[i] = prefs().readInt(name);

    if (LevelsState[i] == 0 && i > 0) {
        setSprite(*button, "LevelLocked");
        // With levels 1 to 4 open, slot 4 takes the marker and sets openLevelOnce, so slots 5 and
        // up leave it there.
        if (!openLevelOnce && openLevel) {
            openLevel->transform.setParent(&button->transform, false);
            // Set after the parent, because the offset is measured from the button.
            openLevel->transform.localPosition = {2, 26, -0.11f};
            openLevelOnce = true;
        }
    } else {
        // Open but not built yet: it says so instead of leading nowhere.
        setSprite(*button, engine().hasBuildIndex(n) ? "LevelRegular" : "LevelComing");
    }

    // The stars are found by path under an object named like the level's saved key, so renaming
    // that object loses them.
    star1 = engine().find(name + "/Star1");
    star2 = engine().find(name + "/Star2");
    star3 = engine().find(name + "/Star3");
    // Hidden first, so a level without a mission record shows no stars.
    show(star1, false);
    show(star2, false);
    show(star3, false);

    const std::string mission = prefs().readString(progress::MissionKey(n));
    if (!mission.empty()) {
        missions = Record::parse(mission);
        stars = {missions.getBool("Star1"), missions.getBool("Star2"), missions.getBool("Star3")};
        show(star1, stars[0]);
        show(star2, stars[1]);
        show(star3, stars[2]);
    }

    if (prefs().readInt(progress::TopScoreKey(n)) == 1 && topScore) {
        if (Object* mark = engine().spawn(topScore, {}, {}, button))
            mark->transform.localPosition = {-44, 60, -0.11f};
    }
}

ZB_COMPONENT(LoadSaveManager, f.field("Levels", &LoadSaveManager::Levels))

}  // namespace zb
