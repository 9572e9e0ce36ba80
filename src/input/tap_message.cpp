/*
 * Sends the named message when a press that began on the button ends, or at once on a click. An
 * empty target means the topmost parent; a target not found gets nothing.
 */
#include "input/tap_message.hpp"

#include "platform/engine.hpp"
#include "platform/registry.hpp"

namespace zb {

void TapMessage::onAreaReleased() {
    if (!pressed_) return;
    pressed_ = false;
    Send();
}

void TapMessage::Send() {
    Object* to = nullptr;
    if (target.empty()) {
        to = &object();
        while (to->parent()) to = to->parent();
    } else {
        to = engine().find(target);
    }
    if (to) to->sendNamed(message);
}

ZB_COMPONENT(TapMessage,
             f.field("message", &TapMessage::message).field("target", &TapMessage::target));

}  // namespace zb
