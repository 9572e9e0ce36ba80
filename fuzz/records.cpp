// The saved records of the prefs store ("StoreData", "GameSettings", "Mission" + n,
// "EndlessData"), read by the components that own them. Input: the four texts, NUL-separated.
#include <memory>

#include "core/record.hpp"
#include "data/game_settings.hpp"
#include "data/level_progress.hpp"
#include "data/store_data.hpp"
#include "fuzz_support.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zb::fuzz::quiet();
    auto parts = zb::fuzz::split(data, size, 4);
    // A record written back reads as itself.
    for (auto text : parts) {
        zb::Record r = zb::Record::parse(text);
        std::string once = r.dump();
        if (zb::Record::parse(once).dump() != once) __builtin_trap();
    }
    zb::Engine engine;
    auto prefs = std::make_shared<zb::Prefs>(zb::Prefs::inMemory());
    prefs->writeString("StoreData", std::string(parts[0]));
    prefs->writeString("GameSettings", std::string(parts[1]));
    prefs->writeString("Mission1", std::string(parts[2]));
    prefs->writeString("EndlessData", std::string(parts[3]));
    engine.setService(prefs);
    auto& o = engine.CreateObject("Data");
    o.attach<zb::StoreData>();
    o.attach<zb::GameSettings>();
    engine.frame(1.0f / 60);
    (void)zb::progress::MissionStars(1);
    return 0;
}
