// Replay files (JSON Lines of input events), parsed and played into an input state.
#include <algorithm>
#include <string_view>

#include "fuzz_support.hpp"
#include "platform/input.hpp"
#include "platform/replay.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zb::fuzz::quiet();
    zb::ReplayLoad load =
        zb::ReplayReader::parse({reinterpret_cast<const char*>(data), size}, "fuzz.jsonl");
    if (!load.ok()) return 0;
    // What was read writes back to lines that read again (positions to a hundredth).
    std::string text;
    for (const auto& e : load.events) text += zb::ToJsonLine(e) + "\n";
    zb::ReplayLoad again = zb::ReplayReader::parse(text, "again");
    if (!again.ok() || again.events.size() != load.events.size()) __builtin_trap();
    for (size_t i = 0; i < load.events.size(); ++i)
        if (again.events[i].frame != load.events[i].frame ||
            again.events[i].event.kind != load.events[i].event.kind ||
            again.events[i].event.text != load.events[i].event.text)
            __builtin_trap();
    zb::ReplayPlayer player(load.events);
    player.resolveTarget = [](const std::string&) { return zb::Vec2{640, 360}; };
    zb::InputState input;
    input.setScreenHeight(720);
    const int last = std::min(player.lastFrame(), 100000);
    for (int frame = 0; frame <= last && !player.finished(); ++frame) {
        input.beginFrame();
        player.apply(frame, input);
    }
    return 0;
}
