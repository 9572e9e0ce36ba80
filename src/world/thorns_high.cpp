/*
 * Registers the inherited fields under ThornsHigh; the value types are spelled out because the
 * members come from the base class.
 */
#include "world/thorns_high.hpp"

#include "platform/registry.hpp"

namespace zb {

ZB_COMPONENT(ThornsHigh, f.field<float>("ThornsTime", &ThornsHigh::ThornsTime)
                             .field<Vec3>("distnceToPlayer", &ThornsHigh::distnceToPlayer)
                             .field<bool>("ThornsUp", &ThornsHigh::ThornsUp));

}  // namespace zb
