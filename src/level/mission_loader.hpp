// MissionLoader: the level's three stars, merged with earlier runs into prefs "Mission" + n.
#pragma once

#include <array>
#include <string>

#include "core/record.hpp"
#include "platform/object.hpp"

namespace zb {

class MissionLoader : public Component {
  public:
    static inline Ref<MissionLoader> Instance;

    Record missions;
    std::string missionsText;
    std::array<bool, 3> stars{};
    int level = 0;

    // Reads the stored stars, adds this run's (all books, all challahs, alive), shows this run's
    // on the end menu and writes the record back.
    void CheckMission();

    void onCreate() override;
    void onFirstFrame() override;
};

}  // namespace zb
