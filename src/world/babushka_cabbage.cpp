/*
 * Supplies the cabbage thrower's names to the shared Thrower and registers KruvThrow as its throw
 * method.
 */
#include "world/babushka_cabbage.hpp"

#include "platform/registry.hpp"

namespace zb {

const ThrowerKind BabushkaCabbage::kKind{"BabushkaLookingKruv", "BabushkaThrowKruv",
                                         "PrefabEffects/Kruv"};

ZB_COMPONENT(BabushkaCabbage, DescribeThrower(f, "Kruv", "KruvThrow", &BabushkaCabbage::KruvThrow));

}  // namespace zb
