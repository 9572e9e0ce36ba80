#include "platform/input_dispatch.hpp"

#include "platform/log.hpp"

namespace zb {

void installInput(Engine& engine, std::shared_ptr<InputState> state,
                  std::function<void(InputState&, long frame)> feed) {
    engine.setService<InputState>(state);
    InputState* in = state.get();
    engine.addHook(FramePhase::BeginFrame, [&engine, in, feed = std::move(feed)] {
        in->beginFrame();
        if (feed) feed(*in, engine.time.frameCount);
        for (const PointerEvent& p : in->pointerEvents()) {
            GameObject* target = engine.Find(p.target);
            if (!target || !target->activeInHierarchy()) {
                log::warning("pointer {} on '{}': no active object there", p.down ? "down" : "up",
                             p.target);
                continue;
            }
            std::vector<Component*> components;
            for (const auto& c : target->components()) components.push_back(c.get());
            Ref<GameObject> alive(target);
            for (Component* c : components) {
                if (!alive || !c->isActiveAndEnabled()) continue;
                engine.guarded(p.down ? "onAreaPressed" : "onAreaReleased", c, [&] {
                    if (p.down) c->onAreaPressed();
                    else c->onAreaReleased();
                });
            }
        }
    });
}

}  // namespace zb
