/*
 * Follows the hero, shakes and zooms in small steps. onAfterFrame feeds the hero's position and
 * state to Step, which moves the camera until he sits at a hold point on the screen, lets a
 * running shake override that position, and then serves the zoom flags. Each zone flag blocks its
 * plain counterpart, so a zone wins over zooms from the hero's moves.
 */
#include "input/game_camera.hpp"

#include "level/player.hpp"
#include "level/player_controller.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"

namespace zb {

namespace {

// Vertical hold points and the pit floor, in viewport units and world units.
constexpr float kLowHold = 0.3f;
constexpr float kHighHold = 0.5f;
constexpr float kHighHero = 150;
constexpr float kPitLine = -25;
constexpr float kPitFloor = -220;

// Draws points in a cube until one falls inside the sphere, which keeps the spread even; about
// half the draws pass, so the loop is short.
Vec3 insideUnitSphere(Random& r) {
    for (;;) {
        Vec3 p{r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f)};
        if (p.length() <= 1) return p;
    }
}

}  // namespace

void GameCamera::onCreate() {
    Instance = this;
    HeroCamera::Instance = this;
}

void GameCamera::onFirstFrame() {
    if (!myCamera) myCamera = component<Camera>();
    zoomOut = zoomIn = zoomOutFromZone = zoomInFromZone = false;
    // Saved because the zooms overwrite the hold point; the plain zoom in returns to this X.
    orgCameraPositionX = cameraPositionX;
    orgCameraPositionY = cameraPositionY;
}

void GameCamera::onAfterFrame() {
    // Scenes without a hero (menus that reuse the camera) simply hold the camera still.
    if (!Player::Instance || !PlayerController::Instance) return;
    // Paused, the camera holds still: its zoom and shake go by frames, not by game time, and
    // would otherwise go on under the pause menu.
    if (time().timeScale == 0) return;
    const PlayerController& pc = *PlayerController::Instance;
    Step(Player::Instance->transform().position(), pc.playerInCave, pc.playerAlive);
}

float GameCamera::heightHold(float heroY) const {
    return heroY <= kHighHero ? kLowHold : kHighHold;
}

bool GameCamera::zooms() const {
    return CameraFollow || !zoomNeedsFollow_;
}

void GameCamera::Step(Vec3 h, bool playerInCave, bool playerAlive) {
    playerPositionY = h.y;
    // Below zero the vertical hold keeps its last value.
    if (h.y >= 0)
        cameraPositionYJump = heightHold(h.y);
    else
        cameraPositionX = orgCameraPositionY;  // the horizontal point, as the game always did

    const Camera* mainCamera = Camera::primary();
    if (!mainCamera) mainCamera = myCamera.get();
    // Only the depth of this point is used: it places the hold point as far from the camera as the
    // hero is.
    point1 = mainCamera ? mainCamera->toViewport(h) : Vec3{};

    const Vec3 pos = transform().position();
    const Vec3 v{cameraPositionX, cameraPositionYJump, point1.z};
    const Vec3 w = myCamera ? myCamera->fromViewport(v) : pos;
    // Shifting the camera by this gap brings the hero onto the hold point: with him at x 500 and
    // the point at 420, the camera aims 80 further right.
    delta1 = h - w;
    Vec3 target = pos + delta1;
    // Over a pit the camera aims at a fixed height instead of following the fall; in a cave it
    // goes on following below the line.
    if (h.y < kPitLine && !playerInCave) target.y = kPitFloor;
    // Stands after the pit check, so a camera that has stopped following is not sent down either.
    if (!CameraFollow) target = pos;
    transform().setPosition(smoothTowards(pos, target, velocity, cameraSpeed, time().delta));

    if (shake_intensity > 0) {
        Random& r = random();
        // Each offset starts from the position saved by Shake, so offsets do not add up; it also
        // replaces the follow move made above.
        transform().setPosition(originPosition + insideUnitSphere(r) * shake_intensity);
        auto jitter = [&] { return 0.2f * r.Range(-shake_intensity, shake_intensity); };
        Quat q{originRotation.x + jitter(), originRotation.y + jitter(),
               originRotation.z + jitter(), originRotation.w + jitter()};
        transform().setRotation(q);
        shake_intensity -= shake_decay;
    }

    if (zoomOut && !zoomOutFromZone && zooms()) {
        cameraPositionX = 0.2f;
        cameraPositionY = 0.6f;
        setCameraZoomOut(0.9f, 0.01f);
    }
    if (zoomIn && !zoomInFromZone && zooms()) {
        setCameraPosition(orgCameraPositionX, cameraPositionYJump);
        setCameraZoomIn(1, 0.01f);
    }
    // The zone zooms halt where they are when the hero dies; the plain zooms above do not ask.
    if (zoomOutFromZone && playerAlive && zooms()) {
        cameraPositionX = 0.2f;
        cameraPositionY = 0.4f;
        setCameraZoomOut(0.7f, 0.001f);
    }
    if (zoomInFromZone && playerAlive && zooms()) {
        cameraPositionX = 0.2f;
        cameraPositionY = 0.4f;
        setCameraZoomIn(1, 0.005f);
    }
}

void GameCamera::Shake() {
    originPosition = transform().position();
    originRotation = transform().rotation();
    shake_decay = 0.002f;
    shake_intensity = shakeIntensity_;
}

void GameCamera::setCameraPosition(float positionX, float positionY) {
    // Zero means "keep the present value", so a hold point of exactly 0 cannot be set through
    // here.
    if (positionX != 0) cameraPositionX = positionX;
    if (positionY != 0) cameraPositionY = positionY;
}

void GameCamera::setCameraZoomOut(float scale, float speed) {
    float z = zoom();
    if (z > scale) {
        // Below 0.8 the step is 0.001 whatever speed was asked, so the stretch from 0.8 to 0.7
        // takes about 100 frames.
        z -= z < 0.8f ? 0.001f : speed;
        setZoom(z);
    } else {
        // Reaching the target also drops a pending plain zoom in; the zone flags stay set.
        zoomOut = false;
        zoomIn = false;
    }
}

void GameCamera::setCameraZoomIn(float scale, float speed) {
    float z = zoom();
    if (z < scale) {
        // Above 0.9 the step shrinks to 0.0001, so the last tenth up to 1 takes about 1000 frames.
        z += z > 0.9f ? 0.0001f : speed;
        setZoom(z);
    } else {
        zoomIn = false;
        // Settles on exactly 1, since the last step may overshoot.
        setZoom(1);
    }
}

void GameCamera::StopFollow() {
    // This also halts the zooms, unless zoomNeedsFollow_ is off.
    CameraFollow = false;
}

void GameCamera::StopCameraZoom() {
    // The zoom factor stays where it was; nothing brings it back to 1 here.
    zoomIn = zoomOut = zoomInFromZone = zoomOutFromZone = false;
}

float GameCamera::zoom() const {
    return myCamera ? myCamera->zoomFactor : 1.0f;
}

void GameCamera::setZoom(float z) {
    if (myCamera) myCamera->zoomFactor = z;
}

ZB_COMPONENT(GameCamera, f.field("myCamera", &GameCamera::myCamera)
                             .field("cameraPositionX", &GameCamera::cameraPositionX)
                             .field("cameraPositionY", &GameCamera::cameraPositionY)
                             .field("cameraPositionYJump", &GameCamera::cameraPositionYJump)
                             .field("cameraSpeed", &GameCamera::cameraSpeed)
                             .field("enableZoom", &GameCamera::enableZoom)
                             .field("CameraFollow", &GameCamera::CameraFollow)
                             .message("Shake", &GameCamera::Shake)
                             .message("StopFollow", &GameCamera::StopFollow)
                             .message("StopCameraZoom", &GameCamera::StopCameraZoom));

}  // namespace zb
