// The service's calls on the backend's database: one function per call, each taking the request
// body and answering the reply's "data" or throwing an ApiError.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "backend.hpp"

namespace zb::server {

class Db;

// A call's password work, done before the database lock is taken: a hash costs tens of
// milliseconds, and under the one lock a burst of sign-ins would stall every other call.
struct PasswordWork {
    std::string newHash;      // AddUsernamePassword: the hash of the password it sets
    std::string checkedHash;  // LoginWithEmailAddress: the stored hash the password was checked against
    bool matches = false;
};

struct CallContext {
    Db& db;
    const BackendConfig& config;
    std::string player;     // the signed-in caller of a /Client call, empty for logins
    std::string secretKey;  // X-SecretKey of a /Server call
    PasswordWork password = {};
    // The title's own tools or code: the limits a title sets on its game clients do not apply.
    bool server = false;
};

// Runs a short read of the database under its lock.
using LockedRead = std::function<void(const std::function<void(Db&)>&)>;
// The password work of `call` (nothing for calls without a password), outside the lock.
PasswordWork passwordWork(const std::string& call, const nlohmann::json& request, const LockedRead& read);

using CallHandler = std::function<nlohmann::json(const nlohmann::json& request, CallContext& ctx)>;

struct CallInfo {
    CallHandler handler;
    enum class Auth { None, Session, SecretKey } auth;
};

// "Client/LoginWithCustomID" → its handler and how it authenticates.
const std::map<std::string, CallInfo>& calls();

// A /Server call made by the title's own code running in this backend (its cloud script), for
// the player of `ctx`: no key is asked for, and the reply is the call's "data".
nlohmann::json titleCall(CallContext& ctx, const std::string& call, const nlohmann::json& request);

// Whether an account exists.
bool playerExists(Db& db, const std::string& player);

void createSchema(Db& db);
// The player a live session ticket belongs to, or empty.
std::string playerOfTicket(Db& db, const std::string& ticket);

}  // namespace zb::server
