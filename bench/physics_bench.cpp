// Cost of the physics world's fixed step and of the movers' moves on a long track: 2,000 static
// colliders (1,000 ground and wall pieces, 1,000 triggers) and 200 movers running through them.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/physics_world.hpp"

namespace {

using namespace zb;

constexpr float kDt = 0.02f;

struct Track {
    PhysicsWorld world;
    std::vector<BodyId> movers;
    std::vector<float> vy;

    Track(int statics, int movers) {
        const int pieces = statics / 2;
        for (int i = 0; i < pieces; ++i) {
            BodyDesc bd;
            bd.position = {i * 200.0f, -50, 0};
            BodyId ground = world.createBody(bd);
            ColliderDesc cd;
            cd.shape = ColliderShape::box({200, 100});
            world.addCollider(ground, cd);
            bd.position = {i * 200.0f + 100, 60, 0};
            BodyId zone = world.createBody(bd);
            cd.shape = ColliderShape::box({40, 120});
            cd.isTrigger = true;
            world.addCollider(zone, cd);
        }
        MoverSettings ms;
        ms.stepOffset = 23;
        for (int i = 0; i < movers; ++i) {
            this->movers.push_back(world.createMover(ms, {i * 500.0f, 40, 0}));
            vy.push_back(0);
        }
    }

    void moveAll() {
        for (size_t i = 0; i < movers.size(); ++i) {
            vy[i] = world.onGround(movers[i]) ? 0 : vy[i];
            vy[i] -= 400 * kDt;
            world.move(movers[i], Vec2{380, vy[i]} * kDt, kDt);
        }
    }
};

// One fixed step of the whole track after the movers moved (the trigger pass does the work).
void BM_Step(benchmark::State& state) {
    Track t(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        t.moveAll();
        state.ResumeTiming();
        t.world.step(kDt);
    }
}
BENCHMARK(BM_Step)->Args({2000, 0})->Args({2000, 200})->Unit(benchmark::kMicrosecond);

// The 200 movers' collide-and-slide moves of one frame.
void BM_MoveAll(benchmark::State& state) {
    Track t(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        t.moveAll();
        state.PauseTiming();
        t.world.step(kDt);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MoveAll)->Args({2000, 1})->Args({2000, 200})->Unit(benchmark::kMicrosecond);

}  // namespace
