// Facebook sign-in as the game needs it: initialise, log in with read permissions, the access
// token, log out. One implementation per platform sits behind these calls; with no Facebook app
// configured the feature reports itself unavailable.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace zb::facebook {

struct LoginResult {
    bool Cancelled = false;
    std::string Error;        // empty on success
    std::string AccessToken;  // the token's text on success
};

// What a person must do to approve a login on another device: visit the address, type the code.
struct LoginPrompt {
    std::string UserCode;
    std::string VerificationUri;
};

class Sdk {
  public:
    virtual ~Sdk() = default;
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool shown)> onHideGame) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    // Empty when no token is held.
    virtual std::string CurrentAccessToken() const = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const LoginResult&)> onResult) = 0;
    virtual void LogOut() = 0;
    // The code to show while a login waits for the person (device login); null otherwise, and
    // always null where the platform shows its own login.
    virtual const LoginPrompt* Prompt() const { return nullptr; }
    // Ends a login in progress: its callback reports it cancelled.
    virtual void CancelLogin() {}

    // A Graph API GET for the signed-in person ("/me"): `done` gets an error text (empty on
    // success) and the result dictionary, on the main thread. Without a sign-in, or where the
    // platform has no Graph access, it answers with an error at once.
    using GraphResult = std::function<void(const std::string& error, const nlohmann::json& result)>;
    virtual void GraphRequest(const std::string& path, GraphResult done);
};

// The game's Facebook layer (a process-wide service, like the sign-in service it serves).
Sdk& sdk();
// Replaces it (tests, or a platform's own implementation).
void setSdk(std::unique_ptr<Sdk> sdk);

}  // namespace zb::facebook
