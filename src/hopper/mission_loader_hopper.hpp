// MissionLoaderHopper: the stars of a tap-to-fly level, kept as in a story level (all books, all
// three challahs, finishing alive).
#pragma once

#include "level/mission_loader.hpp"

namespace zb {

class MissionLoaderHopper : public MissionLoader {
  public:
    // Also published as MissionLoader::Instance, which the level-play components read.
    static inline Ref<MissionLoaderHopper> Instance;

    void onCreate() override;
};

}  // namespace zb
