#include "input/parallax.hpp"

#include "platform/engine.hpp"
#include "platform/registry.hpp"

namespace zb {

void Parallax::Start() {
    MyCamera = transform().parent();
    if (MyCamera) lastPosition = MyCamera->position();
}

void Parallax::LateUpdate() {
    Vec3 p = transform().position();
    transform().setPosition({p.x, float(parallaxYPosition), float(parallaxZPosition)});
    if (!MyCamera) return;
    const float dt = time().deltaTime;
    const Vec3 cam = MyCamera->position();
    objectSpeed = dt != 0 ? (cam.x - lastPosition.x) / dt : 0;
    lastPosition = cam;
    if (dt != 0) {
        // Along the layer's own x axis, which is the world x axis for an unturned layer.
        const Vec3 axis = transform().rotation().rotate({1, 0, 0});
        transform().Translate(axis * (-speed * objectSpeed * dt));
    }
}

ZB_COMPONENT(Parallax, f.field("speed", &Parallax::speed)
                           .field("parallaxYPosition", &Parallax::parallaxYPosition)
                           .field("parallaxZPosition", &Parallax::parallaxZPosition));

}  // namespace zb
