// The 2D orthographic camera: projection between world, viewport and screen, and visibility.
#pragma once

#include <cstdint>
#include <span>

#include "platform/math.hpp"
#include "platform/object.hpp"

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

    Vec3 toViewport(Vec3 world, Vec2 screenSize) const;
    Vec3 fromViewport(Vec3 viewportPoint, Vec2 screenSize) const;
    Vec3 toScreen(Vec3 world, Vec2 screenSize) const;
    Vec3 fromScreen(Vec3 screenPoint, Vec2 screenSize) const;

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

namespace zb {

// Objects on this layer belong to the heads-up display: a GUI camera draws only them and a game
// camera everything else, unless a scene sets the cameras' culling masks itself.
constexpr int kGuiLayer = 5;

// A camera in the scene. Its position and turn come from its object's transform; the other
// fields are editor fields.
class Camera : public Component {
  public:
    float orthographicSize = 360;
    float zoomFactor = 1;  // 1 = normal; smaller shows more of the world
    Rect viewport{0, 0, 1, 1};
    float nearClip = 0.3f, farClip = 1000;
    int cullingMask = -1;          // layer bits; -1 picks by role (see kGuiLayer)
    int depth = 0;                 // cameras draw in increasing depth
    bool guiCamera = false;        // draws the HUD layer and, after it, the screen images
    Color background{0, 0, 0, 1};  // the first camera to draw clears the screen with it

    // The projection as it stands now, for the current screen size.
    Camera2D view() const;
    // The layers it draws, as view() gives them; a cheap first test before the projection.
    std::uint32_t layerMask() const;
    // False only when view().sees surely answers false, whatever the camera's turn, for every
    // box at depth at.z whose corners lie within `reach` of `at` (|dx| + |dy|): a cheap first
    // test that needs no trigonometry.
    bool mayShowNear(Vec3 at, float reach, Vec2 screenSize) const;
    Vec3 toViewport(Vec3 world) const;
    Vec3 fromViewport(Vec3 viewportPoint) const;
    Vec3 toScreen(Vec3 world) const;
    Vec3 fromScreen(Vec3 screenPoint) const;

    // The camera tagged "MainCamera", else the first active game (non-GUI) camera; may be null.
    static Camera* primary();

    void onCreate() override;
    void onDestroyed() override;
};

// The angle about z of a rotation, in degrees; tolerates the unnormalised quaternions a shake
// produces.
float ZAngleOf(Quat q);

}  // namespace zb
