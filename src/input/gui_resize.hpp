// GuiResize: sizes one on-screen button for the screen width and slides it in and out of view.
#pragma once

#include <string>

#include "platform/math.hpp"
#include "platform/object.hpp"

namespace zb {

class ScreenImage;

class GuiResize : public Component {
  public:
    // The width the scene's button rectangles were laid out for.
    static constexpr float kDesignWidth = 960;

    bool btnEnable = true;
    std::string btnName;  // "JUMP", "SLIDE", "HIT", "PAUSE", "RESTART"; anything else: size only
    float screenWidth = 0;
    Ref<ScreenImage> btn;  // null in data: the screen image on this object
    bool slideUp = false;
    bool slideDown = false;
    Rect tempRect;
    Rect tempRectTemp;

    void onFirstFrame() override;
    void onFrame() override;

    // The rectangle a button named `name` gets when it is created: square, scaled from the
    // scene width by the screen width, and placed at its start position off screen.
    static Rect Layout(const std::string& name, Rect sceneRect, float screenWidth);
    // The rectangle of a laid-out button when the screen width changes by `factor`: scaled
    // about its anchor point, as the whole picture is, except for a bottom button's slide
    // position.
    static Rect Rescale(const std::string& name, Rect r, float factor);
    // One frame of sliding: moves `r.y` by the fixed pixel steps and clears a finished request.
    static void SlideStep(const std::string& name, bool btnEnable, Rect& r, bool& slideUp,
                          bool& slideDown);
};

}  // namespace zb
