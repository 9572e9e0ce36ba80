// Facebook sign-in as the game needs it: initialise, log in with read permissions, the access
// token, log out. One implementation per platform sits behind these calls; with no Facebook app
// configured the feature reports itself unavailable.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zb::facebook {

struct LoginResult {
    bool Cancelled = false;
    std::string Error;        // empty on success
    std::string AccessToken;  // the token's text on success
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
};

// The game's Facebook layer (a process-wide service, like the sign-in service it serves).
Sdk& sdk();
// Replaces it (tests, or a platform's own implementation).
void setSdk(std::unique_ptr<Sdk> sdk);

}  // namespace zb::facebook
