/*
 * Turns the stored sign-in method into one PlayFab request and reports the outcome through events.
 * Callers set the credentials and the method, then call Authenticate, which picks the matching
 * private method; that one ends in OnLoginSuccess, OnPlayFabError or, when the player has to
 * choose, OnDisplayAuthentication. Registration and unlinking build on the silent device sign-in
 * and pass it a completion to keep its result to themselves. Credentials stay in memory, while the
 * method, the remember-me switch and its identity are kept in prefs and outlive a restart.
 */
#include "online/play_fab_auth_service.hpp"

#include <random>

#include "platform/device_info.hpp"
#include "platform/facebook.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/services.hpp"

namespace zb {

namespace {

playfab::Client* client() { return playfab::playFabService(); }

// A version-4 GUID's text: the remember-me identity.
std::string newGuid() {
    std::random_device rd;
    std::uniform_int_distribution<int> hex(0, 15);
    static const char* digits = "0123456789abcdef";
    std::string g;
    for (int i = 0; i < 32; ++i) {
        int d = hex(rd);
        // Digit 12 is the version and is fixed at 4. Digit 16 carries the variant: d & 3 is 0 to
        // 3, so the result is 8, 9, a or b; a drawn 14 gives 8 + 2 = 10, which is "a". The hyphens
        // fall after digits 8, 12, 16 and 20, making 36 characters.
        if (i == 12) d = 4;
        if (i == 16) d = 8 + (d & 3);
        g += digits[d];
        if (i == 7 || i == 11 || i == 15 || i == 19) g += '-';
    }
    return g;
}

// A failure when nobody can be asked: no client in this engine.
playfab::PlayFabError offline() {
    playfab::PlayFabError e;
    e.Error = "NotConfigured";
    e.ErrorMessage = "the online service is not available";
    return e;
}

}  // namespace

PlayFabAuthService& PlayFabAuthService::Instance() {
    static PlayFabAuthService service;
    return service;
}

// A missing key reads as 0, which is None, so a new player is asked. The enum's numbers are what
// is stored: changing them would change the meaning of saved choices.
Authtypes PlayFabAuthService::AuthType() const { return static_cast<Authtypes>(prefs().readInt(kAuthTypeKey, 0)); }
void PlayFabAuthService::AuthType(Authtypes type) { prefs().writeInt(kAuthTypeKey, static_cast<int>(type)); }
bool PlayFabAuthService::RememberMe() const { return prefs().readInt(kRememberKey, 0) != 0; }
void PlayFabAuthService::RememberMe(bool on) { prefs().writeInt(kRememberKey, on ? 1 : 0); }
std::string PlayFabAuthService::RememberMeId() const { return prefs().readString(kRememberIdKey); }
void PlayFabAuthService::RememberMeId(const std::string& id) { prefs().writeString(kRememberIdKey, id); }

void PlayFabAuthService::ClearRememberMe() {
    prefs().erase(kRememberKey);
    prefs().erase(kRememberIdKey);
}

void PlayFabAuthService::Authenticate() {
    switch (AuthType()) {
        case Authtypes::None:
            OnDisplayAuthentication.Invoke();
            break;
        case Authtypes::Silent:
            SilentlyAuthenticate();
            break;
        case Authtypes::EmailAndPassword:
            AuthenticateEmailPassword();
            break;
        case Authtypes::RegisterPlayFabAccount:
            AddAccountAndPassword();
            break;
        case Authtypes::Facebook:
            AuthenticateFacebook();
            break;
        default:
            break;
    }
}

void PlayFabAuthService::Store(const playfab::LoginResult& result) {
    PlayFabId = result.PlayFabId;
    SessionTicket = result.SessionTicket;
}

playfab::LoginWithAndroidDeviceIDRequest PlayFabAuthService::DeviceLogin() const {
    // The true lets PlayFab create an account for a device it has not seen, so a guest needs no
    // registration.
    return {device::UniqueIdentifier(), device::Model(), device::OperatingSystem(), true, InfoRequestParams};
}

// With a completion, the result goes only to it, as null on failure, and no event is raised;
// without one, the events are raised. Either way a successful sign-in is stored first, so
// PlayFabId and SessionTicket are already current when the receiver runs.
void PlayFabAuthService::SilentlyAuthenticate(Completion completion) {
    playfab::Client* c = client();
    if (!c) {
        if (completion) return completion(nullptr);
        return OnPlayFabError.Invoke(offline());
    }
    c->LoginWithAndroidDeviceID(
        DeviceLogin(),
        [this, completion](const playfab::LoginResult& r) {
            Store(r);
            if (completion) completion(&r);
            else OnLoginSuccess.Invoke(r);
        },
        [this, completion](const playfab::PlayFabError& e) {
            if (completion) {
                completion(nullptr);
                log::error("{}", e.GenerateErrorReport());
            } else {
                OnPlayFabError.Invoke(e);
            }
        });
}

void PlayFabAuthService::LinkRememberedIdentity() {
    playfab::Client* c = client();
    if (!c) return;
    // Only an identity the account took is remembered: one the link refused (an account that
    // already has one, on a second device) belongs to no account, and signing in with it later
    // would make a new, empty one. A failed link keeps what was remembered before, or nothing.
    const std::string id = newGuid();
    c->LinkCustomID({id, ForceLink}, [this, id](const playfab::EmptyResult&) { RememberMeId(id); },
                    [](const playfab::PlayFabError& e) {
                        log::error("Remember me: the account did not take the sign-in identity; it is not remembered");
                        log::error("{}", e.GenerateErrorReport());
                    });
}

void PlayFabAuthService::AuthenticateEmailPassword() {
    playfab::Client* c = client();
    if (!c) return OnPlayFabError.Invoke(offline());
    auto fail = [this](const playfab::PlayFabError& e) { OnPlayFabError.Invoke(e); };
    // Both are needed: the switch can be on before any identity was linked, and the typed e-mail
    // and password are then used. When both hold, the remembered identity goes first, even over
    // typed credentials.
    if (RememberMe() && !RememberMeId().empty()) {
        // The remembered identity signs in to the account it was linked to and never makes an
        // account: one that no account holds any more is forgotten, and the player is asked.
        c->LoginWithCustomID({RememberMeId(), false, InfoRequestParams},
                             [this](const playfab::LoginResult& r) {
                                 Store(r);
                                 OnLoginSuccess.Invoke(r);
                             },
                             [this](const playfab::PlayFabError& e) {
                                 if (e.ErrorCode != 1001) return OnPlayFabError.Invoke(e);
                                 log::error("Remember me: no account holds the remembered identity; it is forgotten");
                                 RememberMeId("");
                                 // This cannot loop: the identity was just emptied, so the second
                                 // pass skips the branch above and goes on to the e-mail and
                                 // password, or asks the player if both are empty.
                                 AuthenticateEmailPassword();
                             });
        return;
    }
    // Remember-me switched on after signing in (the signed-in panel's toggle) has no identity
    // yet: with no e-mail and password either, the player chooses, as with remember-me off,
    // rather than being told an empty e-mail address is not valid.
    if (Email.empty() && Password.empty()) return OnDisplayAuthentication.Invoke();
    c->LoginWithEmailAddress({Email, Password, InfoRequestParams},
                             [this](const playfab::LoginResult& r) {
                                 Store(r);
                                 if (RememberMe()) {
                                     AuthType(Authtypes::EmailAndPassword);
                                     // The link runs on its own: the sign-in is reported without
                                     // waiting for it, and a refused link is only logged.
                                     LinkRememberedIdentity();
                                 }
                                 OnLoginSuccess.Invoke(r);
                             },
                             fail);
}

void PlayFabAuthService::AddAccountAndPassword() {
    // Registration adds the e-mail and password to the account of this device, so the device has
    // to be signed in first. That sign-in is kept from the listeners; they hear of success only
    // once the credentials have been added.
    SilentlyAuthenticate([this](const playfab::LoginResult* device) {
        if (!device) {
            playfab::PlayFabError e;
            e.Error = "UnknownError";
            e.ErrorCode = 1039;
            e.ErrorMessage = "Silent Authentication by Device failed";
            return OnPlayFabError.Invoke(e);
        }
        playfab::Client* c = client();
        if (!c) return OnPlayFabError.Invoke(offline());
        // Copied because the pointer leads to the sign-in callback's own argument, while the
        // handler below needs the result when the next answer arrives.
        const playfab::LoginResult deviceResult = *device;
        // With no Username set, the account's PlayFabId serves as one.
        c->AddUsernamePassword({Username.empty() ? deviceResult.PlayFabId : Username, Email, Password},
                               [this, deviceResult](const playfab::AddUsernamePasswordResult&) {
                                   Store(deviceResult);
                                   if (RememberMe()) LinkRememberedIdentity();
                                   // Replaces the stored registration method, so the next
                                   // Authenticate signs in instead of registering again. It comes
                                   // before the event because listeners read the stored method.
                                   AuthType(Authtypes::EmailAndPassword);
                                   OnLoginSuccess.Invoke(deviceResult);
                               },
                               [this](const playfab::PlayFabError& e) { OnPlayFabError.Invoke(e); });
    });
}

void PlayFabAuthService::AuthenticateFacebook() {
    facebook::Sdk& fb = facebook::sdk();
    playfab::Client* c = client();
    // A missing piece leads back to the choice and not to an error. After a restart, for example,
    // the stored method may still be Facebook while AuthTicket is empty, as it is not saved; the
    // player is asked until someone supplies a token and calls Authenticate again.
    if (!c || !fb.IsInitialized() || !fb.IsLoggedIn() || AuthTicket.empty()) return OnDisplayAuthentication.Invoke();
    c->LoginWithFacebook({AuthTicket, true, InfoRequestParams},
                         [this](const playfab::LoginResult& r) {
                             Store(r);
                             OnLoginSuccess.Invoke(r);
                         },
                         [this](const playfab::PlayFabError& e) { OnPlayFabError.Invoke(e); });
}

void PlayFabAuthService::UnlinkSilentAuth() {
    // The completion keeps this sign-in from raising OnLoginSuccess, which would make an open
    // sign-in screen react as if the player had signed in. If the sign-in fails, there is no
    // session to unlink with and nothing more is done.
    SilentlyAuthenticate([](const playfab::LoginResult* r) {
        if (!r) return;
        if (playfab::Client* c = client()) c->UnlinkAndroidDeviceID({device::UniqueIdentifier()}, nullptr, nullptr);
    });
}

}  // namespace zb
