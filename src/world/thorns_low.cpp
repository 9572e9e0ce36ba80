/*
 * Makes the inherited timing, distance and state fields settable by name on ThornsLow, with their
 * types given explicitly.
 */
#include "world/thorns_low.hpp"

#include "platform/registry.hpp"

namespace zb {

ZB_COMPONENT(ThornsLow, f.field<float>("ThornsTime", &ThornsLow::ThornsTime)
                            .field<Vec3>("distnceToPlayer", &ThornsLow::distnceToPlayer)
                            .field<bool>("ThornsUp", &ThornsLow::ThornsUp));

}  // namespace zb
