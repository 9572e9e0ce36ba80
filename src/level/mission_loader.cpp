/*
 * Works out the three stars at the end of a level: reads the stored record, adds what this run
 * earned and writes the union back. The level index is taken at the first frame, so CheckMission
 * must come after it.
 */
#include "level/mission_loader.hpp"

#include "data/level_progress.hpp"
#include "level/manager.hpp"
#include "level/score.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/registry.hpp"
#include "platform/services.hpp"

namespace zb {

void MissionLoader::onCreate() {
    Instance = this;
}

void MissionLoader::onFirstFrame() {
    level = engine().currentScene().buildIndex;
    stars = {false, false, false};
}

void MissionLoader::CheckMission() {
    missions = Record();
    const std::string key = progress::MissionKey(level);
    if (std::string stored = prefs().readString(key); !stored.empty()) {
        missions = Record::parse(stored);
        // A stored star is kept: with Star1 stored and only the life star earned now, the record
        // gets stars 1 and 3 while the menu lights just the third.
        stars = {missions.getBool("Star1"), missions.getBool("Star2"), missions.getBool("Star3")};
    }

    // The end menu shows the stars of this run only; the record keeps those of every run.
    const Score& s = *Score::Instance;
    auto earn = [&](int i, const Ref<Object> Manager::*star) {
        stars[i] = true;
        if (Manager::Instance)
            if (const Ref<Object>& shown = (*Manager::Instance).*star) shown->setLive(true);
    };
    if (s.books >= s.MaxBooksNum) earn(0, &Manager::mission1);
    if (s.halas >= s.MaxHalasNum) earn(1, &Manager::mission2);
    if (s.life > 0) earn(2, &Manager::mission3);

    missionsText = progress::MissionText(stars);
    prefs().writeString(key, missionsText);
}

ZB_COMPONENT(MissionLoader, f.message("CheckMission", &MissionLoader::CheckMission))

}  // namespace zb
