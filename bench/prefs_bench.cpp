// Cost of the prefs store's hot calls on a file store (TotalBooks is written on every book).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/log.hpp"
#include "platform/prefs.hpp"

namespace {

namespace fs = std::filesystem;

struct TempStore {
    fs::path dir = fs::temp_directory_path() / ("zolbar-prefs-bench-" + std::to_string(getpid()));
    TempStore() { fs::create_directories(dir); }
    ~TempStore() { fs::remove_all(dir); }
    std::string file() const { return (dir / "prefs.sqlite").string(); }
};

// A store with a few dozen keys, about what a played-through game holds.
void fill(zb::Prefs& p) {
    for (int i = 1; i <= 30; ++i) p.writeInt("Level" + std::to_string(i), 1);
    p.writeString("StoreData", std::string(400, 'x'));
}

void BM_PrefsSetIntFile(benchmark::State& state) {
    TempStore tmp;
    zb::Prefs p(tmp.file());
    fill(p);
    int books = 0;
    for (auto _ : state) p.writeInt("TotalBooks", ++books);
}
BENCHMARK(BM_PrefsSetIntFile);

void BM_PrefsGetIntFile(benchmark::State& state) {
    TempStore tmp;
    zb::Prefs p(tmp.file());
    fill(p);
    p.writeInt("TotalBooks", 7);
    for (auto _ : state) benchmark::DoNotOptimize(p.readInt("TotalBooks"));
}
BENCHMARK(BM_PrefsGetIntFile);

// Baseline for the two above: the same calls on an in-memory store (no file, no journal).
void BM_PrefsSetIntMemory(benchmark::State& state) {
    zb::Prefs p = zb::Prefs::inMemory();
    fill(p);
    int books = 0;
    for (auto _ : state) p.writeInt("TotalBooks", ++books);
}
BENCHMARK(BM_PrefsSetIntMemory);

void BM_PrefsGetIntMemory(benchmark::State& state) {
    zb::Prefs p = zb::Prefs::inMemory();
    fill(p);
    p.writeInt("TotalBooks", 7);
    for (auto _ : state) benchmark::DoNotOptimize(p.readInt("TotalBooks"));
}
BENCHMARK(BM_PrefsGetIntMemory);

}  // namespace
