// Scene files and Tiled maps, read by name and built into an engine with every component of
// the game. The first byte picks the kind of file; the rest is its text.
#include <string>

#include "fuzz_support.hpp"
#include "platform/engine.hpp"
#include "platform/loader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zb::fuzz::quiet();
    if (size == 0) return 0;
    const char* name = data[0] % 2 ? "level.tmj" : "level.scene.json";
    std::string file = zb::fuzz::writeFile(name, {reinterpret_cast<const char*>(data) + 1, size - 1});
    std::string error;
    auto parsed = zb::loader::parseSceneFile(file, error);
    if (!parsed) return 0;
    zb::Engine engine;
    zb::loader::buildScene(engine, *parsed);
    return 0;
}
