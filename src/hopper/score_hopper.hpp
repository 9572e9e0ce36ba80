// ScoreHopper: the counters of a tap-to-fly level. One life; the pipes set the books total;
// books count for the level only, never for the player's balance.
#pragma once

#include "level/score.hpp"

namespace zb {

class ScoreHopper : public Score {
  public:
    // Also published as Score::Instance, so the shared pickups count here.
    static inline Ref<ScoreHopper> Instance;

    ScoreHopper() { life = 1; }

    void AddBooks(int num) override;
    void CollectBook() override;
    // life += num; the hearts show 0 to 3 lives and stay as they are for any other count.
    void ChangeFaithBar(int num) override;

    void onCreate() override;
    void onFirstFrame() override;
    void onStep() override;
};

}  // namespace zb
