#include "online/progress_bar_view.hpp"

#include <algorithm>

#include "platform/engine.hpp"
#include "platform/registry.hpp"
#include "platform/widgets.hpp"

namespace zb {

void ProgressBarView::UpdateLabel(const std::string& text) {
    if (label) label->text = text;
}

float ProgressBarView::value() const { return slider ? slider->value : 0; }

void ProgressBarView::SetValue(float v) {
    if (slider) slider->SetValue(v);
}

void ProgressBarView::Sweep(std::function<void()> onComplete) {
    SetValue(0);
    elapsed_ = 0;
    onComplete_ = std::move(onComplete);
    animating_ = true;
}

void ProgressBarView::onFrame() {
    // Shown only while it sweeps: a bar standing still under the form reads as a stray strip.
    if (slider) slider->enabled = animating_;
    if (!animating_) return;
    // Real seconds: the bar moves while the game stands still behind the screen.
    elapsed_ += engine().time.realDelta;
    if (value() < 1) {
        float t = std::clamp(elapsed_ / std::max(sweepTime, 0.01f), 0.0f, 1.0f);
        SetValue(easing == "EaseIn" ? t * t : t);
        if (!slider) animating_ = false;
        return;
    }
    animating_ = false;
    if (auto done = std::move(onComplete_)) done();
}

ZB_COMPONENT(ProgressBarView, f.field("slider", &ProgressBarView::slider)
                                  .field("label", &ProgressBarView::label)
                                  .field("easing", &ProgressBarView::easing)
                                  .field("sweepTime", &ProgressBarView::sweepTime));

}  // namespace zb
