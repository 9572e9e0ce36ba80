#include "input/parallax.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine.hpp"
#include "platform/registry.hpp"

namespace zb {

void Parallax::onFirstFrame() {
    MyCamera = transform().parent();
    if (MyCamera) lastPosition = MyCamera->position();
    // Three or more tiles at one spacing (a picture's width) can take turns.
    std::vector<float> xs;
    for (size_t i = 0; i < transform().childCount(); ++i) xs.push_back(transform().child(i)->localPosition.x);
    if (xs.size() < 3) return;
    std::sort(xs.begin(), xs.end());
    const float pitch = (xs.back() - xs.front()) / float(xs.size() - 1);
    for (size_t i = 1; i < xs.size(); ++i)
        if (std::abs(xs[i] - xs[i - 1] - pitch) > 1) return;
    tilePitch_ = pitch;
    tileSpan_ = pitch * float(xs.size());
}

// The tiles stay within half their span of the camera, which is wider than any view by a tile.
void Parallax::wrapTiles() {
    if (tilePitch_ <= 0 || !MyCamera) return;
    const float cam = MyCamera->position().x;
    for (size_t i = 0; i < transform().childCount(); ++i) {
        Transform& tile = *transform().child(i);
        const float x = tile.position().x;
        float shift = 0;
        if (x < cam - tileSpan_ / 2) shift = tileSpan_ * std::ceil((cam - tileSpan_ / 2 - x) / tileSpan_);
        else if (x >= cam + tileSpan_ / 2) shift = -tileSpan_ * std::floor((x - cam + tileSpan_ / 2) / tileSpan_);
        if (shift != 0) tile.localPosition.x += shift / transform().worldScale().x;
    }
}

void Parallax::onAfterFrame() {
    // A frame without game time under a camera that stayed put (a paused level) leaves the layer
    // exactly where it is: far along a level, the rounding error below outgrows any tolerance.
    if (MyCamera && time().delta == 0 && MyCamera->position() == lastPosition) return;
    // Under a turned camera (a cave's slope) the world position read back differs from the one
    // set by a rounding error; setting it again every frame would move the layer by that error
    // each frame, and a paused level would never hold still.
    constexpr float kHeld = 1e-3f;
    const Vec3 p = transform().position();
    if (std::abs(p.y - float(parallaxYPosition)) > kHeld || std::abs(p.z - float(parallaxZPosition)) > kHeld)
        transform().setPosition({p.x, float(parallaxYPosition), float(parallaxZPosition)});
    if (!MyCamera) return;
    const float dt = time().delta;
    const Vec3 cam = MyCamera->position();
    objectSpeed = dt != 0 ? (cam.x - lastPosition.x) / dt : 0;
    lastPosition = cam;
    if (dt != 0) {
        // Along the layer's own x axis, which is the world x axis for an unturned layer.
        const Vec3 axis = transform().rotation().rotate({1, 0, 0});
        transform().shift(axis * (-speed * objectSpeed * dt));
    }
    wrapTiles();
}

ZB_COMPONENT(Parallax, f.field("speed", &Parallax::speed)
                           .field("parallaxYPosition", &Parallax::parallaxYPosition)
                           .field("parallaxZPosition", &Parallax::parallaxZPosition));

}  // namespace zb
