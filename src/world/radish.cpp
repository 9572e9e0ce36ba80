/*
 * Defines the kind that the Radish constructor passes to its Projectile base, and registers the
 * component.
 */
#include "world/radish.hpp"

#include "platform/registry.hpp"

namespace zb {

const ProjectileKind Radish::kKind{"PrefabEffects/RadishExplode"};

ZB_COMPONENT(Radish, DescribeProjectile(f, "RadishExplode"));

}  // namespace zb
