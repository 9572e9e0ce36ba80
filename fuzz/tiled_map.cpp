// Tiled maps as the level editor saves them, turned into the scene form. The scene reader
// turns the exceptions of a map of the right shape with values of the wrong type into its
// one error line; anything else that escapes is a fault.
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz_support.hpp"
#include "platform/field_codec.hpp"
#include "platform/loader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zb::fuzz::quiet();
    auto j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return 0;
    std::string error;
    try {
        (void)zb::loader::parseTiledMap(j, "fuzz.tmj", error);
    } catch (const nlohmann::json::exception&) {
    } catch (const zb::LoadError&) {
    }
    return 0;
}
