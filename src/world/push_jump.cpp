/*
 * Turns a touch on a barrier's face into a break or a stumble. The trigger remembers its barrier
 * at creation; on overlap damage::Meet picks the outcome and runs one of the two callbacks given
 * here. PushBarrierAside is also used by PushSlide.
 */
#include "world/push_jump.hpp"

#include "platform/colliders.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"
#include "platform/resources.hpp"
#include "world/damage_rule.hpp"

namespace zb {

namespace {

// A child that is not found is skipped, so a barrier without its flat top causes no failure.
void destroyChild(Object& barrier, const char* name) {
    if (Transform* child = barrier.transform.find(name))
        barrier.engine().destroy(&child->object());
}

}  // namespace

void PushBarrierAside(Object& barrier, float z) {
    // A trigger no longer blocks, so the hero can run on through the barrier. An object without a
    // collider is still moved.
    if (auto* c = barrier.component<Collider>()) c->isTrigger = true;
    const Vec3 p = barrier.transform.position();
    barrier.transform.setPosition({p.x, p.y, z});
}

void PushJump::onCreate() {
    // A barrier set through the registered field is kept; otherwise the trigger's owner is used.
    if (!ObjParent) ObjParent = &damage::OwnerOf(object());
    if (!BoxExplode) BoxExplode = resources::loadPrefab(damage::kBreakEffect);
}

void PushJump::onOverlapBegin(Collider& other) {
    if (!damage::IsHero(other) || !ObjParent) return;
    Object& barrier = *ObjParent;
    const Vec3 p = transform().position();
    damage::Meet(
        {.breaks =
             [&](damage::Outcome) {
                 // The burst appears at the trigger, the face he ran into, while the object broken
                 // is the whole barrier.
                 damage::Break(BoxExplode, {p.x, p.y}, transform().rotation(), &barrier, false);
             },
         .onHurt =
             [&] {
                 // Its flat top goes too, so the hero cannot land on a barrier that
                 // has left his plane.
                 if (barrier.name == "GroundBump")
                     destroyChild(barrier, "FlatSpaceSmall");
                 else if (barrier.name == "HazirBump" || barrier.name == "HazirBumpArrow")
                     destroyChild(barrier, "FlatSpace");
                 // Only the depth changes; the barrier keeps its x and y.
                 PushBarrierAside(barrier, kOutOfPlaneZ);
             }});
}

ZB_COMPONENT(PushJump,
             f.field("ObjParent", &PushJump::ObjParent).field("BoxExplode", &PushJump::BoxExplode));

}  // namespace zb
