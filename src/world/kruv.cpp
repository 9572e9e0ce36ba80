/*
 * Supplies the cabbage's effect path and field name to the shared projectile.
 */
#include "world/kruv.hpp"

#include "platform/registry.hpp"

namespace zb {

const ProjectileKind Kruv::kKind{"PrefabEffects/KruvExplode"};

ZB_COMPONENT(Kruv, DescribeProjectile(f, "KruvExplode"));

}  // namespace zb
