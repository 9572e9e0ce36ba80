// What the hero and the level manager call on components of the folders above theirs: the game
// camera, the on-screen buttons, the power-up modes and the hurt overlay. Those components derive
// from these faces and fill each face's `Instance` as they fill their own, so src/level includes
// nothing of src/input or src/world and the arrows between the folders point one way.
#pragma once

#include "platform/object.hpp"

namespace zb {

// The camera that follows the hero (GameCamera).
class HeroCamera : public Component {
  public:
    static inline Ref<HeroCamera> Instance;

    virtual void Shake() = 0;
    virtual void setFollowTime(float seconds) = 0;  // smoothing time of the follow
    virtual void requestZoom(bool in) = 0;          // only where the camera allows zooming
};

// The switchboard that slides the on-screen buttons in and out (GuiButtonsSlide).
class HeroButtons : public Component {
  public:
    static inline Ref<HeroButtons> Instance;

    virtual void SlideUp() = 0;
    virtual void SlideDown() = 0;
};

// The show/hide rule of the on-screen buttons (ScriptControls, on "GUI").
class HeroControls : public Component {
  public:
    virtual void hideAllControls() = 0;
};

// The power-up modes (SpecialItems): the Messiah mode and its blinking end.
class HeroPowerModes : public Component {
  public:
    static inline Ref<HeroPowerModes> Instance;

    // Blinking starts this many units before the end of the Messiah mode.
    static constexpr float kBlinkLead = 700;

    virtual bool inMessiahMode() const = 0;
    virtual bool messiahAwaitsSlideEnd() const = 0;  // collected while sliding
    virtual float messiahStart() const = 0;          // hero x where the mode began
    virtual float messiahLength() const = 0;
    virtual void BeginMessiahMode() = 0;
    virtual void BeginPlayerMode() = 0;  // the end of the Messiah mode
    virtual void StartMessiahBlinkLoop() = 0;
    virtual void findBlinkRenderers() = 0;  // the donkey's renderers, under "Player/Messiah"
};

// The red overlay that flashes when the hero is hurt (Blood).
class HeroHurtFlash : public Component {
  public:
    virtual void StartBlood() = 0;
};

}  // namespace zb
