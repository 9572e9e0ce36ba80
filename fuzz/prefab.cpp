// Prefab files, loaded by resource path and instantiated.
#include <string>

#include "fuzz_support.hpp"
#include "platform/engine.hpp"
#include "platform/loader.hpp"
#include "platform/resources.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zb::fuzz::quiet();
    // Set once, since the folder keeps its path for the life of the process.
    static const bool rooted = [] {
        zb::resources::setRoot(zb::fuzz::folder().string());
        return true;
    }();
    (void)rooted;
    zb::fuzz::writeFile("Fuzz/Thing.prefab.json", {reinterpret_cast<const char*>(data), size});
    // Each input reuses the same resource path, so without this a prefab cached from an earlier
    // input could be returned in place of the file just written.
    zb::resources::clearCache();
    zb::Prefab prefab = zb::resources::loadPrefab("Fuzz/Thing", false);
    if (!prefab) return 0;
    zb::Engine engine;
    zb::loader::instantiate(engine, prefab, {0, 0, 0}, {}, nullptr);
    return 0;
}
