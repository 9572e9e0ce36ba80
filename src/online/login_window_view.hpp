// LoginWindowView: the sign-in screen — the choice panel (guest, e-mail, Facebook), the register
// panel, the progress bar, and the handlers of the sign-in service's events.
#pragma once

#include <memory>

#include "online/play_fab_auth_service.hpp"
#include "platform/facebook.hpp"
#include "platform/object.hpp"

namespace zb {

class Button;
class InputField;
class Toggle;
class ProgressBarView;

class LoginWindowView : public Component {
  public:
    Ref<InputField> Username;  // holds the e-mail address
    Ref<InputField> Password;
    Ref<InputField> ConfirmPassword;
    Ref<Button> LoginButton, PlayAsGuestButton, LoginWithFacebook, RegisterButton, CancelRegisterButton,
        LoginWithGoogle;
    Ref<Toggle> RememberMe;
    Ref<ProgressBarView> ProgressBar;
    Ref<Object> Panel, RegisterPanel, Next;
    // When set, Awake forgets the stored sign-in type and remember-me identity and asks the
    // service to unlink the device.
    bool ClearStoredSignIn = false;
    // Lets a guest press go on to the sync, where a silent sign-in at start stops at the choice
    // panel.
    bool isGuestLoginClicked = false;
    // Handed to the service in Start, ahead of its first Authenticate.
    playfab::GetPlayerCombinedInfoRequestParams InfoRequestParams;

    void onCreate() override;
    void onFirstFrame() override;

    void OnPlayAsGuestClicked();
    void OnLoginClicked();
    void OnRegisterButtonClicked();
    void OnCancelRegisterButtonClicked();
    void OnLoginWithFacebookClicked();

    void OnDisplayAuthentication();
    void OnLoginSuccess(const playfab::LoginResult& result);
    void OnPlayFaberror(const playfab::PlayFabError& error);
    // Runs when the progress sync reports back, or directly when there is no store to sync.
    void OnSyncResult();
    void OnFBInitComplete();
    void OnFBHideGame(bool shown) { (void)shown; }
    void OnHandleFBResult(const facebook::LoginResult& result);

    // Bound to nothing in the shipped screen, kept for a scene that wants them: the guest
    // sign-in, posting "TotalCoins" as the statistic "TotalPoints", and logging the player's
    // statistics.
    void LoginAfterCheckingNet();
    void showLeaderBoard();
    void GetStatistics();

  private:
    PlayFabAuthService& AuthService = PlayFabAuthService::Instance();
    void label(const std::string& text);
    void sweep(int times, bool clearLabel);
    void nextSweep();
    int sweepsLeft_ = 0;
    bool clearAfterSweeps_ = false;
    void show(Ref<Object>& panel, bool on);
};

}  // namespace zb
