// The 2D orthographic camera: projection between world, viewport and screen, and visibility.
#pragma once

#include <cstdint>
#include <span>

#include "platform/math.hpp"

namespace zb {

// The camera sits at a negative z and looks toward +z, x to the right and y up: a larger z is
// farther away, so of two sprites the one with the smaller z is drawn in front.
//
// Coordinates:
//   world     units of the scene;
//   viewport  0..1 across the camera's own viewport, (0, 0) at its bottom-left; z is the
//             distance in front of the camera (world z - camera z);
//   screen    pixels from the bottom-left corner of the screen, z as for the viewport.
// Every query is pure arithmetic on the fields and the screen size passed in, so a headless
// run answers exactly what a window would.
struct Camera2D {
    Vec3 position{0, 0, -10};
    float rotation = 0;            // degrees about z, counter-clockwise (the camera's shake)
    float orthographicSize = 360;  // half the visible height in world units at zoom 1
    float zoomFactor = 1;          // 1 = normal; smaller shows more of the world
    Rect viewport{0, 0, 1, 1};     // part of the screen it draws into, in screen fractions
    float nearClip = 0.3f;         // visible depth range in front of the camera
    float farClip = 1000;
    std::uint32_t cullingMask = ~0u;  // bit n set: draws objects on layer n
    int depth = 0;                    // cameras draw in increasing depth; the GUI camera is last
    bool drawsScreenImages = false;   // the GUI camera: screen images are drawn with it

    // Half the visible height in world units, zoom applied. A zoom factor at or below zero is
    // treated as a tiny positive one so that the projection never divides by zero.
    float halfHeight() const;
    float halfWidth(Vec2 screenSize) const;
    float aspect(Vec2 screenSize) const;
    Rect pixelRect(Vec2 screenSize) const;       // the viewport in screen pixels
    float pixelsPerUnit(Vec2 screenSize) const;  // screen pixels per world unit

    Vec3 WorldToViewportPoint(Vec3 world, Vec2 screenSize) const;
    Vec3 ViewportToWorldPoint(Vec3 viewportPoint, Vec2 screenSize) const;
    Vec3 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;
    Vec3 ScreenToWorldPoint(Vec3 screenPoint, Vec2 screenSize) const;

    // The world rectangle the camera shows (for a turned camera, the box around it).
    Rect visibleWorldRect(Vec2 screenSize) const;
    bool drawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask >> layer & 1u) != 0;
    }
    // Whether an axis-aligned world rectangle at depth z on `layer` is in view. Touching the
    // edge of the view counts as visible.
    bool sees(const Rect& worldBounds, float z, int layer, Vec2 screenSize) const;
};

bool VisibleToAnyCamera(std::span<const Camera2D* const> cameras, const Rect& worldBounds, float z,
                        int layer, Vec2 screenSize);

// The box around `r` turned by `degrees` about `pivot`.
Rect RotatedBounds(const Rect& r, float degrees, Vec2 pivot);

}  // namespace zb
