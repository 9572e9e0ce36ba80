// GameCamera: follows the hero with damped smoothing, aims higher when he is high, stops at a
// pit floor, shakes after a ground slam and zooms in and out by fixed steps per frame.
#pragma once

#include "level/hero_links.hpp"
#include "platform/math.hpp"
#include "platform/object.hpp"

namespace zb {

class Camera;

class GameCamera : public HeroCamera {
  public:
    static inline Ref<GameCamera> Instance;

    Ref<Camera> myCamera;              // the 2D camera on this object
    float cameraPositionX = 0.2f;      // viewport x the hero is held at
    float cameraPositionY = 0.3f;      // stored by the zoom steps; the follow does not read it
    float cameraPositionYJump = 0.5f;  // viewport y the hero is held at
    float orgCameraPositionX = 0;
    float orgCameraPositionY = 0;
    float cameraSpeed = 0.3f;  // smoothing time of the follow, seconds
    Vec3 velocity;
    Vec3 originPosition;
    Quat originRotation;
    float shake_decay = 0;
    float shake_intensity = 0;
    bool zoomOut = false;
    bool zoomIn = false;
    bool zoomOutFromZone = false;
    bool zoomInFromZone = false;
    bool enableZoom = true;
    bool CameraFollow = true;
    Vec3 point1;
    Vec3 delta1;
    float playerPositionY = 0;

    void onCreate() override;
    void onFirstFrame() override;
    void onAfterFrame() override;

    void Shake() override;
    void setFollowTime(float seconds) override { cameraSpeed = seconds; }
    void requestZoom(bool in) override {
        if (enableZoom) (in ? zoomIn : zoomOut) = true;
    }
    void setCameraPosition(float positionX, float positionY);
    void setCameraZoomOut(float scale, float speed);
    void setCameraZoomIn(float scale, float speed);
    void StopFollow();
    void StopCameraZoom();

    // One camera step toward a hero at `hero` (onAfterFrame passes the hero and his controller's
    // flags; tests drive it directly).
    void Step(Vec3 hero, bool playerInCave, bool playerAlive);

    // The 2D camera's zoom factor (1 without a camera).
    float zoom() const;
    void setZoom(float z);

  protected:
    // The viewport y the hero is held at, for a hero at height heroY >= 0.
    virtual float heightHold(float heroY) const;
    // The zoom steps run only while the camera follows.
    bool zoomNeedsFollow_ = true;
    float shakeIntensity_ = 0.02f;

  private:
    bool zooms() const;
};

}  // namespace zb
