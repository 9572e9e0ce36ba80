// Facebook's device login on our backend: the code, the status polls and the token's owner (/me);
// for tests, the page and the call where a person approves a code. Tokens go into facebook_tokens
// (as digests), which Client/LoginWithFacebook checks. Reply shapes and error numbers are Facebook's.
#pragma once

#include <chrono>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
}

namespace zb::server {

class Db;

struct FacebookGraphConfig {
    // The app that may ask for codes: requests carry "APP_ID|CLIENT_TOKEN". Empty refuses them.
    std::string appId;
    std::string clientToken;
    double pollIntervalSeconds = 5;
    double codeLifetimeSeconds = 420;
    // Polls closer together than this are told to slow down; 0 takes 80% of the interval.
    double minPollGapSeconds = 0;
    std::chrono::seconds tokenLifetime{60 * 24 * 3600};
    // The approve page (/device) and the approve and revoke calls under /test/facebook/: only
    // for a backend started by tests, since approving is what Facebook itself does.
    bool testCalls = false;

    // {"appId", "clientToken", "pollIntervalSeconds", "codeLifetimeSeconds", "minPollGapSeconds",
    //  "tokenLifetimeSeconds", "testCalls"}
    static FacebookGraphConfig fromJson(const nlohmann::json& j);
};

// Facebook's error subcodes of the status poll (the last two are not stated in Facebook's guide).
namespace facebook_subcode {
inline constexpr int kPending = 1349174;
inline constexpr int kSlowDown = 1349172;
inline constexpr int kExpired = 1349152;
}  // namespace facebook_subcode

void createFacebookSchema(Db& db);

// The Graph endpoints; `db` is used under `mutex`, both outliving the server.
void mountFacebookGraph(httplib::Server& server, Db& db, std::mutex& mutex, const FacebookGraphConfig& config);

}  // namespace zb::server
