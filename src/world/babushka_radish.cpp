/*
 * Supplies the radish thrower's names to the shared Thrower and registers RadishThrow as its throw
 * method.
 */
#include "world/babushka_radish.hpp"

#include "platform/registry.hpp"

namespace zb {

const ThrowerKind BabushkaRadish::kKind{"BabushkaLookingRadish", "BabushkaThrowRadish",
                                        "PrefabEffects/Radish"};

ZB_COMPONENT(BabushkaRadish,
             DescribeThrower(f, "Radish", "RadishThrow", &BabushkaRadish::RadishThrow));

}  // namespace zb
