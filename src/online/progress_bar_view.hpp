// ProgressBarView: the sign-in screen's decorative progress bar — a slider swept from 0 to 1
// and a label.
#pragma once

#include <functional>
#include <string>

#include "platform/object.hpp"

namespace zb {

class Slider;
class Label;

class ProgressBarView : public Component {
  public:
    Ref<Slider> slider;
    Ref<Label> label;
    std::string easing = "Linear";  // "Linear" (one sweep a second) or "EaseIn"
    float sweepTime = 1;

    void UpdateLabel(const std::string& text);
    // Sweeps the slider from 0 to 1, then runs `onComplete` (which may start the next sweep).
    void Sweep(std::function<void()> onComplete);
    float value() const;
    void SetValue(float v);
    bool animating() const { return animating_; }

    void onFrame() override;

  private:
    std::function<void()> onComplete_;
    float elapsed_ = 0;
    bool animating_ = false;
};

}  // namespace zb
