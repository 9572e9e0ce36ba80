// SliderLevels: the level grid's page buttons, which move its scroll area between four pages.
#pragma once

#include <array>

#include "platform/object.hpp"

namespace zb {

class ScrollArea;

class SliderLevels : public Component {
  public:
    Ref<ScrollArea> layout;
    // The page arrows, each hidden where it would do nothing: "PreviousPage" on the first
    // page, "NextPage" on the last.
    Ref<Object> PreviousPage, NextPage;

    static constexpr std::array<float, 4> kPages{0.0f, 0.336f, 0.671f, 0.972f};
    // Where a press moves the scroll value v (v itself when it stays).
    static float Next(float v);
    static float Previous(float v);

    void onCreate() override;
    void onFrame() override;
    void NextSliderPosition();
    void PreviousSliderPosition();
};

}  // namespace zb
