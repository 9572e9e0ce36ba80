/*
 * Rewrites the object's position each frame with y set to 0, leaving x and z as they were read.
 */
#include "input/script_force_axis.hpp"

#include "platform/registry.hpp"

namespace zb {

void ScriptForceAxis::onFrame() {
    Vec3 p = transform().position();
    p.y = 0;
    transform().setPosition(p);
}

ZB_COMPONENT(ScriptForceAxis);

}  // namespace zb
