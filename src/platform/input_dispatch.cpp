/*
 * Registers the input service and a begin-frame hook that advances the state, lets feed add
 * events, then hands pointer events to the named objects' components. beginFrame() must come
 * before feed, because it clears the frame's event lists.
 */
#include "platform/input_dispatch.hpp"

#include "platform/log.hpp"

namespace zb {

void installInput(Engine& engine, std::shared_ptr<InputState> state,
                  std::function<void(InputState&, long frame)> feed) {
    engine.setService<InputState>(state);
    InputState* in = state.get();
    engine.addHook(FramePhase::BeginFrame, [&engine, in, feed = std::move(feed)] {
        in->beginFrame();
        if (feed) feed(*in, engine.time.frameNumber);
        for (const PointerEvent& p : in->pointerEvents()) {
            Object* target = engine.find(p.target);
            if (!target || !target->isLive()) {
                log::warning("pointer {} on '{}': no active object there", p.down ? "down" : "up",
                             p.target);
                continue;
            }
            // Copied first, since a handler may change the object's component list during the
            // loop.
            std::vector<Component*> components;
            for (const auto& c : target->components()) components.push_back(c.get());
            // Tested before each component, because a handler may destroy the object.
            Ref<Object> alive(target);
            for (Component* c : components) {
                if (!alive || !c->isRunning()) continue;
                engine.guarded(p.down ? "onAreaPressed" : "onAreaReleased", c, [&] {
                    if (p.down) c->onAreaPressed();
                    else c->onAreaReleased();
                });
            }
        }
    });
}

}  // namespace zb
