// Engine core costs: loading a scene of 2,000 objects, and a headless frame over them.
#include <benchmark/benchmark.h>

#include "platform/engine.hpp"
#include "platform/loader.hpp"
#include "platform/log.hpp"
#include "platform/registry.hpp"

namespace zb {
namespace {

struct Spinner : Component {
    float speed = 1;
    float angle = 0;
    void Update() override { angle += speed * engine().time.deltaTime; }
};
ZB_COMPONENT(Spinner, f.field("speed", &Spinner::speed));

loader::ParsedScene sceneOf(int objects) {
    loader::ParsedScene scene;
    scene.file = "bench";
    for (int i = 0; i < objects; ++i) {
        nlohmann::json o = {{"name", "Object" + std::to_string(i)},
                            {"position", {i * 10.0, (i % 7) * 20.0, 0}},
                            {"components", {{{"type", "Spinner"}, {"speed", 1.5}}}}};
        if (i % 10 == 0) o["children"] = {{{"name", "Child"}}};
        scene.objects.push_back(o);
    }
    return scene;
}

void BM_LoadSceneOf2000Objects(benchmark::State& state) {
    log::setStderrEnabled(false);
    auto scene = sceneOf(2000);
    for (auto _ : state) {
        Engine engine;
        loader::buildScene(engine, scene);
        benchmark::DoNotOptimize(engine.objectCount());
    }
}
BENCHMARK(BM_LoadSceneOf2000Objects)->Unit(benchmark::kMillisecond);

void BM_HeadlessFrameOf2000Objects(benchmark::State& state) {
    log::setStderrEnabled(false);
    Engine engine;
    loader::buildScene(engine, sceneOf(2000));
    for (auto _ : state) engine.frame(1.0f / 60);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrameOf2000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zb
