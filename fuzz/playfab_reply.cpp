// Replies of the online-account service: any status and body read as a result or an error
// report, whose retry advice stays within its bounds.
#include <string>

#include "fuzz_support.hpp"
#include "platform/playfab_client.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zb::fuzz::quiet();
    if (size < 2) return 0;
    zb::HttpResponse response;
    response.status = static_cast<long>(data[0]) * 4 + (data[1] & 3);  // 0..1023
    response.body.assign(reinterpret_cast<const char*>(data) + 2, size - 2);
    if (response.status < 200 || response.status >= 300) response.error = "HTTP error";
    zb::playfab::Reply reply = zb::playfab::parseReply(response);
    if (!reply.data) {
        (void)reply.error.GenerateErrorReport();
        for (int attempt = 1; attempt <= 12; ++attempt) {
            auto delay = zb::playfab::retryDelay(reply.error, attempt, std::chrono::milliseconds(500));
            if (delay && (delay->count() < 0 || delay->count() > 600000)) __builtin_trap();
        }
    } else if (!reply.data->is_object()) {
        __builtin_trap();
    }
    return 0;
}
