// Facebook login on a device with no Facebook SDK: Facebook's device login over the Graph API.
// It asks for a code, shows it (Prompt()) until the person approves it on another device,
// polls at the pace Facebook asks, then asks /me who signed in. The token is kept in the user
// data folder, readable by the user only, so the next start signs in with it at once.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/facebook.hpp"

namespace zb {
class Engine;
struct HttpResponse;
}  // namespace zb

namespace zb::facebook {

struct DeviceLoginSettings {
    std::string appId;
    std::string clientToken;  // a secret of the app: never logged or shown
    std::string graphHost;    // "https://graph.facebook.com", or a loopback backend
    bool configured() const { return !appId.empty() && !clientToken.empty() && !graphHost.empty(); }
};

class DeviceLogin : public Sdk {
  public:
    static constexpr const char* kTokenFileName = "facebook_token.json";

    // `settings` is asked at each login (the game's own backend starts only when needed);
    // `folder` keeps the token file; empty keeps the token in memory only.
    DeviceLogin(std::function<DeviceLoginSettings()> settings, std::string folder);
    ~DeviceLogin() override;

    void Init(std::function<void()> onInitComplete, std::function<void(bool shown)> onHideGame) override;
    bool IsInitialized() const override { return initialized_; }
    bool IsLoggedIn() const override;
    std::string CurrentAccessToken() const override;
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const LoginResult&)> onResult) override;
    void LogOut() override;
    const LoginPrompt* Prompt() const override { return prompt_ ? &*prompt_ : nullptr; }
    void CancelLogin() override;
    // Only "/me" (its name and id) is asked for by the game.
    void GraphRequest(const std::string& path, GraphResult done) override;

    // Sends the next poll when it is due and ends a login whose code has expired. Once a frame.
    void tick();

    std::string tokenFile() const;
    // The name /me gave for the kept token; empty when none is kept.
    const std::string& userName() const { return token_.name; }

  private:
    struct Token {
        std::string accessToken, name, id;
        std::int64_t expiresAt = 0;  // seconds since the epoch; 0: no end given
    };
    enum class Phase { Idle, AskingCode, Polling, AskingMe };
    using Clock = std::chrono::steady_clock;

    void poll();
    void onCode(const HttpResponse& r);
    void onStatus(const HttpResponse& r);
    void onMe(const HttpResponse& r, const std::string& accessToken, std::int64_t expiresIn);
    void finish(LoginResult result);
    void checkKeptToken();
    bool saveToken(const Token& t) const;
    void loadToken();
    std::string url(const std::string& path, const std::vector<std::pair<std::string, std::string>>& params) const;

    std::function<DeviceLoginSettings()> settingsOf_;
    std::string folder_;
    bool initialized_ = false;
    Token token_;

    // The login in progress.
    Phase phase_ = Phase::Idle;
    DeviceLoginSettings settings_;
    std::function<void(const LoginResult&)> onResult_;
    std::optional<LoginPrompt> prompt_;
    std::string code_;  // the polling code: never shown, never logged
    std::chrono::duration<double> interval_{5};
    Clock::time_point nextPoll_, deadline_;
    bool inFlight_ = false;
    std::uint64_t attempt_ = 0;  // replies of an ended login are ignored
    // Replies to a destroyed layer are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Installs the device login as the game's Facebook layer and ticks it every frame.
void installDeviceLogin(Engine& engine, std::function<DeviceLoginSettings()> settings, std::string folder);

// The error object of a Graph reply: {code, error_subcode}, or nullopt when the reply is not one.
struct GraphError {
    int code = 0;
    int subcode = 0;
    std::string type;
};
std::optional<GraphError> graphError(const nlohmann::json& body);

}  // namespace zb::facebook
