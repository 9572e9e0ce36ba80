/*
 * Turns the frame's touches into onPressed, onPressEnded and onClicked calls on the components of
 * world objects that have colliders. A touch that begins over such an object is recorded per
 * finger in a service kept by the engine, and later phases of that finger go to the recorded
 * object, wherever the finger has moved. A click also needs the touch to end, undragged, over the
 * same object.
 */
#include "platform/mouse_press.hpp"

#include <algorithm>
#include <cmath>

#include "platform/camera.hpp"
#include "platform/colliders.hpp"
#include "platform/engine.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/input.hpp"
#include "platform/physics_service.hpp"
#include "platform/screen.hpp"

namespace zb {

namespace {

// The front-most collider under a screen point: cameras drawn last are in front. A collider
// whose object is clipped away there (scrolled out of its area) cannot be pressed.
Object* colliderObjectAt(Engine& engine, Vec2 screenPoint) {
    Graphics& graphics = Graphics::of(engine);
    std::vector<Camera*> cameras;
    for (Camera* c : graphics.cameras())
        if (c->isRunning()) cameras.push_back(c);
    // Higher depth comes first; the stable sort keeps cameras of equal depth in the order the
    // graphics service lists them.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth > b->depth; });
    for (Camera* cam : cameras) {
        Camera2D view = cam->view();
        Vec3 world = cam->fromScreen({screenPoint.x, screenPoint.y, 0});
        for (Collider* c : Physics::overlapPoint({world.x, world.y})) {
            Object& o = c->object();
            if (!c->isRunning() || !view.drawsLayer(o.layer)) continue;
            if (graphics.clippedAt(o, screenPoint)) continue;
            return &o;
        }
    }
    return nullptr;
}

template <class F>
void callComponents(Engine& engine, Object* target, const char* what, F&& fn) {
    // A handler may destroy the target or change its components, so the loop walks a copied list
    // and checks again before each call.
    Ref<Object> alive(target);
    std::vector<Component*> components;
    for (const auto& c : target->components()) components.push_back(c.get());
    for (Component* c : components) {
        if (!alive || !c->life()->alive || !c->isRunning()) continue;
        engine.guarded(what, c, [&] { fn(*c); });
    }
}

// The presses whose touch has not ended yet, kept by the engine between frames.
struct HeldPresses {
    struct Held {
        int finger;
        Ref<Object> object;
        Vec2 start;
        bool dragged = false;
    };
    std::vector<Held> held;
};

}  // namespace

void deliverMousePresses(Engine& engine, const InputState& input) {
    Graphics& graphics = Graphics::of(engine);
    HeldPresses* presses = engine.service<HeldPresses>();
    if (!presses) {
        engine.setService(std::make_shared<HeldPresses>());
        presses = engine.service<HeldPresses>();
    }
    // The drag limit scales with screen height: if it came to 20 pixels, a move of (12, 16) has
    // length 20 and still counts as a click.
    const float slop = kClickSlop * float(Screen::height());
    for (const Touch& t : input.touches()) {
        auto held = std::find_if(presses->held.begin(), presses->held.end(),
                                 [&](const HeldPresses::Held& h) { return h.finger == t.fingerId; });
        if (t.phase == TouchPhase::Began) {
            // A leftover record for a reused finger id is dropped, so a finger holds at most one
            // object.
            if (held != presses->held.end()) presses->held.erase(held);
            // A press on a screen image is the image's, not the world's behind it.
            if (graphics.screenImageAt(t.position)) continue;
            Object* target = colliderObjectAt(engine, t.position);
            if (!target) continue;
            presses->held.push_back({t.fingerId, Ref<Object>(target), t.position});
            callComponents(engine, target, "onPressed", [](Component& c) { c.onPressed(); });
            continue;
        }
        // Touches that began on a screen image or on empty space have no record and are ignored
        // until they end.
        if (held == presses->held.end()) continue;
        Vec2 d = t.position - held->start;
        // Once set, this stays set, so moving back to the start does not restore the click.
        if (std::hypot(d.x, d.y) > slop) held->dragged = true;
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) continue;
        HeldPresses::Held done = *held;
        presses->held.erase(held);
        Object* object = done.object.get();
        if (!object) continue;
        // Decided before onPressEnded runs, since that handler may move or destroy the object; the
        // reference is tested again before onClicked.
        bool click = t.phase == TouchPhase::Ended && !done.dragged &&
                     colliderObjectAt(engine, t.position) == object;
        callComponents(engine, object, "onPressEnded", [](Component& c) { c.onPressEnded(); });
        if (click && done.object)
            callComponents(engine, object, "onClicked",
                           [](Component& c) { c.onClicked(); });
    }
}

}  // namespace zb
