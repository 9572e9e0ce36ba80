// Engine core costs: loading a scene of 2,000 objects, and a headless frame over them.
#include <benchmark/benchmark.h>

#include "platform/character_mover.hpp"
#include "platform/colliders.hpp"
#include "platform/engine.hpp"
#include "platform/loader.hpp"
#include "platform/log.hpp"
#include "platform/registry.hpp"

namespace zb {
namespace {

struct Spinner : Component {
    float speed = 1;
    float angle = 0;
    void onFrame() override { angle += speed * engine().time.delta; }
};
// The name given here is the "type" that sceneOf writes, and "speed" is the key that replaces the
// default of 1.
ZB_COMPONENT(Spinner, f.field("speed", &Spinner::speed));

// Every tenth object gets a child, so 2,000 requested objects make 2,200 in the scene.
loader::ParsedScene sceneOf(int objects) {
    loader::ParsedScene scene;
    scene.file = "bench";
    for (int i = 0; i < objects; ++i) {
        nlohmann::json o = {{"name", "Object" + std::to_string(i)},
                            {"position", {i * 10.0, (i % 7) * 20.0, 0}},
                            {"components", {{{"type", "Spinner"}, {"speed", 1.5}}}}};
        // The outermost braces make a list holding one object; with one pair fewer the value would
        // be the object itself.
        if (i % 10 == 0) o["children"] = {{{"name", "Child"}}};
        scene.objects.push_back(o);
    }
    return scene;
}

void BM_SceneLoadOf2000Objects(benchmark::State& state) {
    log::setStderrEnabled(false);
    auto scene = sceneOf(2000);
    for (auto _ : state) {
        Engine engine;
        loader::buildScene(engine, scene);
        benchmark::DoNotOptimize(engine.objectCount());
    }
}
BENCHMARK(BM_SceneLoadOf2000Objects)->Unit(benchmark::kMillisecond);

void BM_HeadlessFrameOf2000Objects(benchmark::State& state) {
    log::setStderrEnabled(false);
    Engine engine;
    loader::buildScene(engine, sceneOf(2000));
    for (auto _ : state) engine.frame(1.0f / 60);
    // A rate counter divides the iterations by the measured time, and one iteration is one frame.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrameOf2000Objects)->Unit(benchmark::kMicrosecond);

// Walks right through a row of triggers, counting the crossings.
struct TriggerWalker : Component {
    int crossings = 0;
    void onFrame() override {
        if (auto* m = component<CharacterMover>()) m->move(Vec3{300, -1, 0} * engine().time.delta);
    }
    void onOverlapBegin(Collider&) override { ++crossings; }
};
ZB_COMPONENT(TriggerWalker);

// 2,000 objects: per lane a floor and eight trigger posts (1,800 colliders), and 200 movers
// walking through them, each on its own lane, one above the other.
void BM_HeadlessFrame2000ObjectsWith200MoversThroughTriggers(benchmark::State& state) {
    log::setStderrEnabled(false);
    Engine engine;
    for (int lane = 0; lane < 200; ++lane) {
        float y = lane * 300.0f;
        auto& floor = engine.CreateObject("Floor" + std::to_string(lane));
        floor.transform.localPosition = {5000, y - 20, 0};
        floor.attach<BoxCollider>().size = {12000, 40, 40};
        for (int post = 0; post < 8; ++post) {
            auto& o = engine.CreateObject("Post" + std::to_string(lane * 8 + post));
            o.transform.localPosition = {100.0f + post * 150.0f, y + 60, 0};
            auto& box = o.attach<BoxCollider>();
            box.size = {20, 120, 40};
            box.isTrigger = true;
        }
    }
    for (int i = 0; i < 200; ++i) {
        auto& o = engine.CreateObject("Walker" + std::to_string(i));
        o.transform.localPosition = {0, i * 300.0f + 40, 0};
        o.attach<CharacterMover>();
        o.attach<TriggerWalker>();
    }
    for (auto _ : state) engine.frame(1.0f / 60);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrame2000ObjectsWith200MoversThroughTriggers)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zb
