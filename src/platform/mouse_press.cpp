#include "platform/mouse_press.hpp"

#include <algorithm>

#include "platform/camera.hpp"
#include "platform/colliders.hpp"
#include "platform/engine.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/input.hpp"
#include "platform/physics_service.hpp"

namespace zb {

namespace {

// The front-most collider under a screen point: cameras drawn last are in front.
GameObject* colliderObjectAt(Engine& engine, Vec2 screenPoint) {
    Graphics& graphics = Graphics::of(engine);
    std::vector<Camera*> cameras;
    for (Camera* c : graphics.cameras())
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth > b->depth; });
    for (Camera* cam : cameras) {
        Camera2D view = cam->view();
        Vec3 world = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
        for (Collider* c : Physics::OverlapPoint({world.x, world.y})) {
            GameObject& o = c->gameObject();
            if (!c->isActiveAndEnabled() || !view.drawsLayer(o.layer)) continue;
            return &o;
        }
    }
    return nullptr;
}

}  // namespace

void deliverMousePresses(Engine& engine, const InputState& input) {
    Graphics& graphics = Graphics::of(engine);
    for (const Touch& t : input.touches()) {
        if (t.phase != TouchPhase::Began) continue;
        // A press on a screen image is the image's, not the world's behind it.
        if (graphics.screenImageAt(t.position)) continue;
        GameObject* target = colliderObjectAt(engine, t.position);
        if (!target) continue;
        Ref<GameObject> alive(target);
        std::vector<Component*> components;
        for (const auto& c : target->components()) components.push_back(c.get());
        for (Component* c : components) {
            if (!alive || !c->life()->alive || !c->isActiveAndEnabled()) continue;
            engine.guarded("OnMouseDown", c, [c] { c->OnMouseDown(); });
        }
    }
}

}  // namespace zb
