// PlayFabAuthService: the one sign-in service of the game. It performs the online-account login
// for the chosen method, keeps the login's identifiers and raises its three events; the chosen
// method and the remember-me identity live in the prefs store.
#pragma once

#include <string>

#include "platform/event.hpp"
#include "platform/playfab_client.hpp"

namespace zb {

enum class Authtypes {
    None = 0,
    Silent = 1,  // guest on this device
    UsernameAndPassword = 2,
    EmailAndPassword = 3,
    RegisterPlayFabAccount = 4,
    Steam = 5,
    Facebook = 6,
    Google = 7,
};

class PlayFabAuthService {
  public:
    static constexpr const char* kAuthTypeKey = "PlayFabAuthType";
    static constexpr const char* kRememberKey = "PlayFabLoginRemember";
    static constexpr const char* kRememberIdKey = "PlayFabIdPassGuid";

    // Created on first use; lives until the game quits.
    static PlayFabAuthService& Instance();

    std::string Email;
    std::string Username;  // for registration; the game never sets it
    std::string Password;
    std::string AuthTicket;  // the Facebook access token
    playfab::GetPlayerCombinedInfoRequestParams InfoRequestParams;
    bool ForceLink = false;
    static inline std::string PlayFabId, SessionTicket;

    Event<> OnDisplayAuthentication;
    Event<const playfab::LoginResult&> OnLoginSuccess;
    Event<const playfab::PlayFabError&> OnPlayFabError;

    Authtypes AuthType() const;
    void AuthType(Authtypes type);
    bool RememberMe() const;
    void RememberMe(bool on);
    // The custom identity linked to an e-mail account: a sign-in credential, never logged.
    std::string RememberMeId() const;
    void RememberMeId(const std::string& id);

    void Authenticate();
    // Signs in silently as the device guest, then unlinks the device from that account.
    void UnlinkSilentAuth();
    void ClearRememberMe();

  private:
    using Completion = std::function<void(const playfab::LoginResult*)>;
    void SilentlyAuthenticate(Completion completion = nullptr);
    void AuthenticateEmailPassword();
    void AddAccountAndPassword();
    void AuthenticateFacebook();
    void Store(const playfab::LoginResult& result);
    void LinkRememberedIdentity();
    playfab::LoginWithAndroidDeviceIDRequest DeviceLogin() const;
};

}  // namespace zb
