// LoadSaveManager: fills the level grid when it opens — each button locked or open, the first
// locked one marked "OpenLevel", the stars of its mission record and the top-score mark.
#pragma once

#include <array>
#include <vector>

#include "core/record.hpp"
#include "platform/object.hpp"
#include "platform/prefab.hpp"

namespace zb {

class LoadSaveManager : public Component {
  public:
    std::vector<Ref<Object>> Levels;  // the 30 level buttons, in level order
    std::array<int, 30> LevelsState{};
    Record missions;
    std::array<bool, 3> stars{};
    Ref<Object> star1, star2, star3;
    Ref<Object> openLevel;
    Prefab topScore;
    bool openLevelOnce = false;

    static constexpr const char* kTopScorePath = "Prefabs/Vozev/Gui/TopScore";

    void onCreate() override;

  private:
    void fill(size_t i);
};

}  // namespace zb
