// The endless mode headless over one hour of game time: an automatic runner that survives (the
// hero carried along the ground line at his running speed, his own controller off, so that no
// obstacle ends the run) through the real scene, its generator, chunks and backgrounds. Prints
// frames per second, live objects and resident memory at the start and every ten minutes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_session.hpp"
#include "endless/endless.hpp"
#include "level/player_controller.hpp"
#include "platform/log.hpp"

namespace {

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

void BM_EndlessHour(benchmark::State& state) {
    zb::log::setStderrEnabled(false);
    const std::string prefs = (std::filesystem::temp_directory_path() / "zolbar-endless-bench.sqlite").string();
    for (auto _ : state) {
        std::filesystem::remove(prefs);
        {
            zb::Prefs p(prefs);
            p.writeString("StoreData", R"({"EndlessModeOpen": "True"})");
        }
        zb::app::RunOptions o;
        o.headless = true;
        o.scene = "EndlessMode";
        o.prefsFile = prefs;
        zb::app::GameSession session(o);
        std::string error;
        if (!session.start(error)) {
            state.SkipWithError(("the endless mode does not start: " + error).c_str());
            return;
        }
        zb::Engine& e = session.engine();
        zb::Object* hero = e.find("Player");
        if (!hero || !zb::PlayerController::Instance) {
            state.SkipWithError("no hero");
            return;
        }
        zb::PlayerController::Instance->enabled = false;
        const int framesPerTenMinutes = 60 * 60 * 10;
        std::printf("%8s %10s %12s %10s %10s\n", "minute", "hero x", "live objects", "RSS KiB", "fps");
        auto lap = std::chrono::steady_clock::now();
        for (int block = 0; block <= 6; ++block) {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - lap).count();
            std::printf("%8d %10.0f %12zu %10ld %10.0f\n", block * 10, hero->transform.position().x, e.objectCount(),
                        residentKiB(), block == 0 ? 0.0 : framesPerTenMinutes / seconds);
            std::fflush(stdout);
            if (block == 6) break;
            lap = std::chrono::steady_clock::now();
            for (int f = 0; f < framesPerTenMinutes; ++f) {
                hero->transform.localPosition.x += 380.0f / 60;
                hero->transform.localPosition.y = 44.85f;
                session.frame(1.0f / 60);
            }
        }
        state.counters["objects"] = static_cast<double>(e.objectCount());
        state.counters["rss_kib"] = static_cast<double>(residentKiB());
    }
}
BENCHMARK(BM_EndlessHour)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
