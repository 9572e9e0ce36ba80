#include "world/time_machine_hand_of_god_trigger.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/registry.hpp"

namespace zb {

void TimeMachineHandOfGodTrigger::PlayerEntered() {
    // Only a hand made from its template carries the hero; without one there is nothing to do.
    Object* h = engine().find("HandOfGod(Clone)");
    Component* c = h ? h->component("HandOfGod") : nullptr;
    if (!c) return;
    hand = c;
    const auto& fields = ComponentRegistry::global().find("HandOfGod")->fields;
    auto drop = fields.find("drop");
    if (drop == fields.end()) {
        log::warning("TimeMachineHandOfGodTrigger: HandOfGod has no field 'drop'");
        return;
    }
    LoadContext ctx{engine(), "TimeMachineHandOfGodTrigger", object().path(), nullptr, {}};
    drop->second(*c, true, ctx);
}

ZB_COMPONENT(TimeMachineHandOfGodTrigger)

}  // namespace zb
