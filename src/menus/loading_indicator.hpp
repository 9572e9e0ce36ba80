// The loading indicator the menu buttons place before they ask for a scene: shared by the main
// screen's buttons and the level buttons.
#pragma once

#include "platform/math.hpp"
#include "platform/prefab.hpp"

namespace zb {

class Component;

inline constexpr const char* kLoadingIndicatorPath = "Prefabs/Vozev/Gui/LoadingText";

// The middle of the screen (integer halves) in the world of the main camera, 100 units in front
// of it, so the indicator stands before everything the menu shows. Without a camera: the origin.
Vec3 ScreenCentreInWorld();

// A copy of the indicator at `p` with the rotation of `owner`'s object. It belongs to the
// scene that is ending and goes with it; a missing template places nothing.
void PlaceLoadingIndicator(const Prefab& indicator, const Component& owner, Vec3 p);

}  // namespace zb
