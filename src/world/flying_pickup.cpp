#include "world/flying_pickup.hpp"

#include <nlohmann/json.hpp>

#include "level/player_controller.hpp"
#include "platform/engine.hpp"
#include "platform/resources.hpp"
#include "platform/rigidbody.hpp"

namespace zb {

void FlyingPickup::onFirstFrame() {
    startRoutine(endLaunch());
    PickupEffect = resources::loadPrefab("PrefabEffects/PickupEffect");
    if (PickupEffect) {
        // The effect shows at its own size whatever the item was scaled to.
        auto tree = std::make_shared<nlohmann::json>(*PickupEffect.tree);
        (*tree)["scale"] = {1, 1, 1};
        PickupEffect.tree = std::move(tree);
    }
}

Routine FlyingPickup::endLaunch() {
    co_await wait(kLaunchTime);
    force = false;
}

void FlyingPickup::onStep() {
    auto* body = component<Rigidbody>();
    if (force) {
        if (body) body->push(kLaunchForce);
        return;
    }
    if (taken_ || !PlayerController::Instance) return;
    const Vec3 p = transform().position();
    distnceToPlayer = p - PlayerController::Instance->transform().position();
    transform().setPosition({p.x, p.y, 0});
    if (!Reached(distnceToPlayer)) return;
    // Several physics steps may run before the end of the frame removes the item.
    taken_ = true;
    taken();
    engine().destroy(&object());
}

}  // namespace zb
