/*
 * Schedules the object's removal at creation, so `time` must hold its value before onCreate runs.
 */
#include "world/destroy_object.hpp"

#include "platform/engine.hpp"
#include "platform/registry.hpp"

namespace zb {

void DestroyObject::onCreate() {
    engine().destroy(&object(), time);
}

ZB_COMPONENT(DestroyObject, f.field("time", &DestroyObject::time));

}  // namespace zb
