// The loading indicator the menu buttons place before they ask for a scene: shared by the main
// screen's buttons and the level buttons.
#pragma once

#include <string>

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/prefab.hpp"

namespace zb {

inline constexpr const char* kLoadingIndicatorPath = "Prefabs/Vozev/Gui/LoadingText";

// The middle of the screen (integer halves) in the world of the main camera, 100 units in front
// of it, so the indicator stands before everything the menu shows. Without a camera: the origin.
Vec3 ScreenCentreInWorld();

// A copy of the indicator at `p` with the rotation of `owner`'s object. It belongs to the
// scene that is ending and goes with it; a missing template places nothing.
void PlaceLoadingIndicator(const Prefab& indicator, const Component& owner, Vec3 p);

// On the indicator: when the load it stands for fails, the screen that asked stays, so the sign
// says so instead of "Loading..." for ever, and after `showFor` seconds leaves that screen to be
// used again (with its music, which a level button stopped).
class LoadingIndicator : public Component {
  public:
    std::string failedText = "Cannot open it:\nits file is damaged";
    int failedFontSize = 30;  // two lines inside the backing
    float showFor = 3;

    void onCreate() override;
    void onFrame() override;

  private:
    Routine TakeDown();
    unsigned failuresBefore_ = 0;
    bool failed_ = false;
};

}  // namespace zb
