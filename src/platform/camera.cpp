/*
 * Projects points between world, viewport and screen for a 2D camera and decides what is in view.
 * Camera2D does the arithmetic from its own fields and a given screen size, with the viewport as
 * the middle step between world and screen. The Camera component gathers its fields and its
 * object's transform into a fresh Camera2D for each projection, using the current screen size. It
 * also enters itself in the engine's Graphics list when created and leaves it when destroyed, and
 * primary() searches that list.
 */
#include "platform/camera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/screen.hpp"

namespace zb {

namespace {

// The floor for the zoom factor, which halfHeight() divides by.
constexpr float kMinZoom = 1e-4f;

// Turns counter-clockwise for positive degrees. The early return keeps an unturned vector exact
// and spares the trigonometry.
Vec2 rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * kRadPerDeg, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

// A smaller zoom factor widens the view: size 360 at zoom 0.5 gives 720, so 1440 world units are
// visible from bottom to top.
float Camera2D::halfHeight() const {
    return orthographicSize / std::max(zoomFactor, kMinZoom);
}

float Camera2D::aspect(Vec2 screenSize) const {
    Rect px = pixelRect(screenSize);
    // A viewport without height has no ratio, so 1 stands in and the division by zero is avoided.
    return px.height > 0 ? px.width / px.height : 1.0f;
}

float Camera2D::halfWidth(Vec2 screenSize) const {
    return halfHeight() * aspect(screenSize);
}

Rect Camera2D::pixelRect(Vec2 screenSize) const {
    return {viewport.x * screenSize.x, viewport.y * screenSize.y, viewport.width * screenSize.x,
            viewport.height * screenSize.y};
}

float Camera2D::pixelsPerUnit(Vec2 screenSize) const {
    // For example, a full viewport on a screen 720 pixels high, with size 360 at zoom 1, gives 720
    // / (2 * 360) = 1 pixel per unit.
    return pixelRect(screenSize).height / (2 * halfHeight());
}

Vec3 Camera2D::toViewport(Vec3 world, Vec2 screenSize) const {
    // Turning by the negative angle undoes the camera's own turn. The result is measured from the
    // view's centre, so adding the half extents moves the origin to the bottom-left corner, and
    // the camera's own position lands on (0.5, 0.5).
    Vec2 local = rotate({world.x - position.x, world.y - position.y}, -rotation);
    float hh = halfHeight(), hw = halfWidth(screenSize);
    return {(local.x + hw) / (2 * hw), (local.y + hh) / (2 * hh), world.z - position.z};
}

Vec3 Camera2D::fromViewport(Vec3 v, Vec2 screenSize) const {
    float hh = halfHeight(), hw = halfWidth(screenSize);
    // The steps of toViewport() in reverse: scale to world units, recentre, turn, then add the
    // position. Turning after adding the position would swing the point about the world origin
    // instead of the camera.
    Vec2 world = rotate({v.x * 2 * hw - hw, v.y * 2 * hh - hh}, rotation);
    return {world.x + position.x, world.y + position.y, position.z + v.z};
}

Vec3 Camera2D::toScreen(Vec3 world, Vec2 screenSize) const {
    Vec3 v = toViewport(world, screenSize);
    Rect px = pixelRect(screenSize);
    return {px.x + v.x * px.width, px.y + v.y * px.height, v.z};
}

Vec3 Camera2D::fromScreen(Vec3 s, Vec2 screenSize) const {
    Rect px = pixelRect(screenSize);
    // An empty viewport would divide by zero, so each such axis takes 0, the left or bottom edge.
    float vx = px.width > 0 ? (s.x - px.x) / px.width : 0;
    float vy = px.height > 0 ? (s.y - px.y) / px.height : 0;
    return fromViewport({vx, vy, s.z}, screenSize);
}

Rect Camera2D::visibleWorldRect(Vec2 screenSize) const {
    float hh = halfHeight(), hw = halfWidth(screenSize);
    return RotatedBounds({position.x - hw, position.y - hh, 2 * hw, 2 * hh}, rotation,
                         {position.x, position.y});
}

bool Camera2D::sees(const Rect& b, float z, int layer, Vec2 screenSize) const {
    if (!drawsLayer(layer)) return false;
    float d = z - position.z;
    // Both clip distances are inclusive, and mayShowNear() repeats this test, so the two must
    // change together.
    if (d < nearClip || d > farClip) return false;
    // Test in the camera's own frame so that a turned camera is exact for unturned bounds.
    Rect local =
        RotatedBounds({b.x - position.x, b.y - position.y, b.width, b.height}, -rotation, {0, 0});
    float hh = halfHeight(), hw = halfWidth(screenSize);
    // Two intervals overlap when each starts no later than the other ends. The view spans -hw to
    // hw and -hh to hh here because the bounds were already moved to the camera's position.
    return local.x <= hw && local.x + local.width >= -hw && local.y <= hh &&
           local.y + local.height >= -hh;
}

bool VisibleToAnyCamera(std::span<const Camera2D* const> cameras, const Rect& b, float z, int layer,
                        Vec2 screenSize) {
    // Null entries are skipped, and an empty span gives false.
    return std::any_of(cameras.begin(), cameras.end(),
                       [&](const Camera2D* c) { return c && c->sees(b, z, layer, screenSize); });
}

// Turns the four corners and takes their extremes, so the box is usually larger than the turned
// shape. A rectangle at (0, 0), 2 wide and 1 high, turned 90 degrees about the origin becomes
// about x -1, y 0, width 1, height 2.
Rect RotatedBounds(const Rect& r, float degrees, Vec2 pivot) {
    if (degrees == 0) return r;
    Vec2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (Vec2 c : corners) {
        Vec2 p = rotate(c - pivot, degrees) + pivot;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace zb

namespace zb {

float ZAngleOf(Quat q) {
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // A quaternion of zero length has no direction to normalise and counts as unturned.
    if (n <= 0) return 0;
    q = {q.x / n, q.y / n, q.z / n, q.w / n};
    return q.angles().z;
}

Camera2D Camera::view() const {
    Camera2D v;
    v.position = transform().position();
    v.rotation = ZAngleOf(transform().rotation());
    v.orthographicSize = orthographicSize;
    v.zoomFactor = zoomFactor;
    v.viewport = viewport;
    v.nearClip = nearClip;
    v.farClip = farClip;
    // Takes the resolved mask, since Camera2D gives -1 no special meaning and would draw every
    // layer with it.
    v.cullingMask = layerMask();
    v.depth = depth;
    v.drawsScreenImages = guiCamera;
    return v;
}

std::uint32_t Camera::layerMask() const {
    // With kGuiLayer at 5 the GUI camera gets only bit 5 and a game camera every bit but that one.
    // So -1 cannot be used here to ask for all layers.
    if (cullingMask == -1) return guiCamera ? (1u << kGuiLayer) : ~(1u << kGuiLayer);
    return static_cast<std::uint32_t>(cullingMask);
}

bool Camera::mayShowNear(Vec3 at, float reach, Vec2 screenSize) const {
    const Vec3 eye = transform().position();
    // The depth test exactly as sees() makes it.
    const float d = at.z - eye.z;
    if (d < nearClip || d > farClip) return false;
    // Distances from such positions prove nothing, so the answer stays at maybe and sees()
    // decides.
    if (!(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(eye.x) &&
          std::isfinite(eye.y)))
        return true;
    Camera2D v;
    v.orthographicSize = orthographicSize;
    v.zoomFactor = zoomFactor;
    v.viewport = viewport;
    // Absolute values keep the limits positive even for a negative size. The turn is left out of
    // `v` because neither half extent depends on it.
    const float hw = std::abs(v.halfWidth(screenSize)), hh = std::abs(v.halfHeight());
    // Room for rounding at large coordinates and sizes, so that float noise can never make this
    // say no where sees() says yes. A non-finite limit compares false: no answer here.
    const float slack = 1 + 1e-3f * (std::abs(at.x) + std::abs(at.y) + std::abs(eye.x) +
                                     std::abs(eye.y) + hw + hh + reach);
    const float dx = std::abs(at.x - eye.x), dy = std::abs(at.y - eye.y);
    // Unturned (its angle comes out as zero, see ZAngleOf), the camera tests the bounds as they
    // are: a box meets the view only if `at` lies within hw + reach and hh + reach of its centre.
    const Quat turn = transform().rotation();
    // With hw = hh = 360, reach 10, the camera at the origin and `at` at x = 400, y = 0, slack is
    // 1 + 0.001 * 1130 = 2.13. The limit is then 372.13, so 400 is ruled out.
    if (turn.x == 0 && turn.y == 0 && turn.z == 0 && std::isfinite(turn.w))
        return !(dx > hw + reach + slack || dy > hh + reach + slack);
    // Turned, the same holds along the turned axes, so `at` lies within hw + hh + 2 * reach of
    // the centre in x and in y; doubled for good measure.
    const float limit = 2 * (hw + hh + 2 * reach) + slack;
    return !(dx > limit || dy > limit);
}

Vec3 Camera::toViewport(Vec3 p) const {
    return view().toViewport(p, Screen::size());
}
Vec3 Camera::fromViewport(Vec3 p) const {
    return view().fromViewport(p, Screen::size());
}
Vec3 Camera::toScreen(Vec3 p) const {
    return view().toScreen(p, Screen::size());
}
Vec3 Camera::fromScreen(Vec3 p) const {
    return view().fromScreen(p, Screen::size());
}

Camera* Camera::primary() {
    Engine* e = Engine::currentOrNull();
    if (!e) return nullptr;
    Camera* firstGame = nullptr;
    for (Camera* c : Graphics::of(*e).cameras()) {
        if (!c->isRunning()) continue;
        // The tag wins wherever it stands in the list, even on a GUI camera, so the loop cannot
        // stop at the first game camera.
        if (c->object().hasTag("MainCamera")) return c;
        if (!firstGame && !c->guiCamera) firstGame = c;
    }
    return firstGame;
}

void Camera::onCreate() {
    Graphics::of(engine()).add(this);
}
void Camera::onDestroyed() {
    // Undoes onCreate(), so that the list keeps no pointer to a destroyed camera.
    Graphics::of(engine()).remove(this);
}

}  // namespace zb
