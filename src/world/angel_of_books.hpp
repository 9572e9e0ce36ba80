// AngelOfBooks: the angel made from "Collect/AngelOfBooks" (so named "AngelOfBooks(Clone)",
// which books and challahs test for). It flies beside the hero and draws the books and challahs
// near it to itself for its distance, counted from where its run began, then flies off.
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/routine.hpp"

namespace zb {

class AngelOfBooks : public Component {
  public:
    static constexpr float kPullRadius = 400;
    static constexpr float kStartLead = 500;  // the run begins when the hero is this near ahead
    static constexpr Vec3 kHoverOffset{260, 170, -20};
    static constexpr float kLeaveSpeed = 2000;

    float smoothTime = 0.3f;
    Vec3 velocity{};
    bool start = false;
    float startDis = 0;  // the angel's x when its run began
    float AngelOfBooksDistance = 9000;

    void onFirstFrame() override;
    void onFrame() override;

  private:
    Routine destroyLater();
    bool leaving_ = false;
};

}  // namespace zb
