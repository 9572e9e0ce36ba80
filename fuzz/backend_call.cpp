// The backend's call handler: any path, content type, header and body, on one database that
// lives across inputs; it answers in the service's envelope and never throws.
#include <memory>
#include <string>

#include "backend.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zb::fuzz::quiet();
    static auto backend = [] {
        zb::server::BackendConfig config;
        config.secretKey = "KEY";
        config.catalog = {{"PunchUnlock", 100}, {"MagnetDuration1", std::nullopt}};
        config.requestsPerWindow = 1 << 30;
        // Every input comes from one address: sign-ins must stay reachable after wrong guesses.
        config.signInFailuresPerAddress = 1 << 30;
        config.signInFailuresPerAccount = 1 << 30;
        return std::make_unique<zb::server::Backend>(config, ":memory:");
    }();
    // The input: a call name, a ticket or key, then the body, split at newlines.
    std::string text(reinterpret_cast<const char*>(data), size);
    auto next = [&text]() {
        size_t end = text.find('\n');
        std::string part = text.substr(0, end);
        text = end == std::string::npos ? std::string() : text.substr(end + 1);
        return part;
    };
    std::string path = "/" + next();
    std::string credential = next();
    std::map<std::string, std::string> headers = {{"X-Authorization", credential}, {"X-SecretKey", credential}};
    zb::server::ApiReply reply = backend->call(path, "application/json", headers, text, "fuzz");
    if (!reply.body.is_object() || !reply.body.contains("code")) __builtin_trap();
    if (reply.http != 200 && !reply.body.contains("errorCode")) __builtin_trap();
    // Whatever a request holds, it is the caller's fault, never the backend's.
    if (reply.http >= 500) __builtin_trap();
    return 0;
}
