/*
 * Drives the sign-in screen as a client of PlayFabAuthService. A button handler stores the
 * credentials and the chosen method in the service and calls Authenticate; the answer comes back
 * through the service's three events, which decide the panel to show. A successful sign-in goes on
 * to a sync of the game data, and OnSyncResult then swaps the choice and register panels for Next.
 * The progress bar runs beside all this and its end triggers no step of the sign-in.
 */
#include "online/login_window_view.hpp"

#include "data/store_data.hpp"
#include "online/progress_bar_view.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/registry.hpp"
#include "platform/services.hpp"
#include "platform/widgets.hpp"

namespace zb {

namespace {
std::string textOf(const Ref<InputField>& f) { return f ? f->text : std::string(); }
}  // namespace

// The messages to the player are written on the progress bar, so without one they are dropped.
void LoginWindowView::label(const std::string& text) {
    if (ProgressBar) ProgressBar->UpdateLabel(text);
}

void LoginWindowView::show(Ref<Object>& panel, bool on) {
    if (panel) panel->setLive(on);
}

// Decoration only: the sweeps run their time whatever the sign-in does.
void LoginWindowView::sweep(int times, bool clearLabel) {
    sweepsLeft_ = times;
    clearAfterSweeps_ = clearLabel;
    nextSweep();
}

void LoginWindowView::nextSweep() {
    if (!ProgressBar) return;
    // The count is tested before it is lowered, so sweep(2, false) gives two sweeps: the calls see
    // 2, then 1, and each starts one; the third sees 0 and ends the run by setting the bar to 0.
    // The label is cleared only at that point, and only if the caller asked for it.
    if (sweepsLeft_-- <= 0) {
        if (clearAfterSweeps_) label("");
        ProgressBar->SetValue(0);
        return;
    }
    // The sweep's callback may run after this component is gone, so it holds a Ref and tests it
    // instead of capturing this. The Facebook and sync callbacks below do the same.
    Ref<LoginWindowView> self(*this);
    ProgressBar->Sweep([self] {
        if (self) self->nextSweep();
    });
}

void LoginWindowView::onCreate() {
    Ref<LoginWindowView> self(*this);
    facebook::sdk().Init([self] {
        if (self) self->OnFBInitComplete();
    },
                         [self](bool shown) {
                             if (self) self->OnFBHideGame(shown);
                         });
    // Done here so that Authenticate in onFirstFrame does not pick up the method left by an
    // earlier session.
    if (ClearStoredSignIn) {
        AuthService.UnlinkSilentAuth();
        AuthService.ClearRememberMe();
        AuthService.AuthType(Authtypes::None);
    }
    // Switched on before the handler is attached: opening the screen stores nothing.
    if (RememberMe) {
        RememberMe->SetIsOn(true);
        RememberMe->onValueChanged.AddListener(*this, [this](bool on) { AuthService.RememberMe(on); });
    }
}

void LoginWindowView::onFirstFrame() {
    show(Panel, false);
    show(Next, false);
    show(RegisterPanel, false);
    // The listeners go on before Authenticate at the end, because with Authtypes::None stored it
    // raises OnDisplayAuthentication inside the call, and the screen would miss it and show no
    // panel.
    AuthService.OnDisplayAuthentication.AddListener(*this, [this] { OnDisplayAuthentication(); });
    AuthService.OnLoginSuccess.AddListener(*this, [this](const playfab::LoginResult& r) { OnLoginSuccess(r); });
    AuthService.OnPlayFabError.AddListener(*this, [this](const playfab::PlayFabError& e) { OnPlayFaberror(e); });
    if (LoginButton) LoginButton->onClick.AddListener(*this, [this] { OnLoginClicked(); });
    if (PlayAsGuestButton) PlayAsGuestButton->onClick.AddListener(*this, [this] { OnPlayAsGuestClicked(); });
    if (LoginWithFacebook) LoginWithFacebook->onClick.AddListener(*this, [this] { OnLoginWithFacebookClicked(); });
    if (RegisterButton) RegisterButton->onClick.AddListener(*this, [this] { OnRegisterButtonClicked(); });
    if (CancelRegisterButton)
        CancelRegisterButton->onClick.AddListener(*this, [this] { OnCancelRegisterButtonClicked(); });
    // The service puts these parameters into its login requests, so they have to be handed over
    // before the first one is made.
    AuthService.InfoRequestParams = InfoRequestParams;
    AuthService.Authenticate();
}

void LoginWindowView::OnPlayAsGuestClicked() {
    // Tells OnLoginSuccess that the player asked for the guest sign-in. A silent sign-in made
    // while the screen opens has the same stored method and could not be told apart otherwise.
    isGuestLoginClicked = true;
    label("Logging In As Guest ...");
    sweep(1, true);
    AuthService.AuthType(Authtypes::Silent);
    AuthService.Authenticate();
}

void LoginWindowView::OnLoginClicked() {
    label("");
    sweep(2, false);
    // Authenticate takes no arguments: it reads the e-mail, the password and the stored method, so
    // all three must be set first.
    AuthService.Email = textOf(Username);
    AuthService.Password = textOf(Password);
    AuthService.AuthType(Authtypes::EmailAndPassword);
    AuthService.Authenticate();
}

void LoginWindowView::OnRegisterButtonClicked() {
    // Checked before anything is stored, so a mismatch leaves the service's credentials and method
    // as they were and sends no request.
    if (textOf(Password) != textOf(ConfirmPassword)) {
        label("Passwords do not Match.");
        return;
    }
    label("Registering User " + textOf(Username) + " ...");
    sweep(2, true);
    AuthService.Email = textOf(Username);
    AuthService.Password = textOf(Password);
    AuthService.AuthType(Authtypes::RegisterPlayFabAccount);
    AuthService.Authenticate();
}

void LoginWindowView::OnCancelRegisterButtonClicked() {
    for (Ref<InputField>* f : {&Username, &Password, &ConfirmPassword})
        if (*f) (*f)->text.clear();
    show(RegisterPanel, false);
    show(Next, false);
}

void LoginWindowView::OnLoginWithFacebookClicked() {
    label("Logging In to Facebook..");
    Ref<LoginWindowView> self(*this);
    facebook::sdk().LogInWithReadPermissions({"public_profile", "email"}, [self](const facebook::LoginResult& r) {
        if (self) self->OnHandleFBResult(r);
    });
}

void LoginWindowView::OnHandleFBResult(const facebook::LoginResult& result) {
    // Both early exits come before the ticket and method are stored, so a cancelled or failed
    // Facebook login leaves the earlier sign-in method in place.
    if (result.Cancelled) {
        label("Facebook Login Cancelled.");
        if (ProgressBar) ProgressBar->SetValue(0);
        return;
    }
    if (!result.Error.empty()) {
        label(result.Error);
        if (ProgressBar) ProgressBar->SetValue(0);
        return;
    }
    sweep(2, true);
    AuthService.AuthTicket = result.AccessToken;
    AuthService.AuthType(Authtypes::Facebook);
    AuthService.Authenticate();
}

void LoginWindowView::OnFBInitComplete() {
    const std::string token = facebook::sdk().CurrentAccessToken();
    // A token already held from an earlier Facebook login signs the player in without a click.
    // Without one, the screen waits for the player's choice.
    if (token.empty()) return;
    AuthService.AuthTicket = token;
    AuthService.AuthType(Authtypes::Facebook);
    AuthService.Authenticate();
}

void LoginWindowView::OnDisplayAuthentication() {
    facebook::Sdk& fb = facebook::sdk();
    if (!fb.IsInitialized()) {
        show(Panel, true);
        log::info("FB Not Init");
        return;
    }
    // Needs both a token and a logged-in session. With both, Next is opened in place of the choice
    // panel; with either one missing, the choice panel is shown. While the SDK is still starting
    // neither can be asked, which is why that case returned above with the choice panel open.
    const bool facebookSignedIn = !fb.CurrentAccessToken().empty() && fb.IsLoggedIn();
    show(Panel, !facebookSignedIn);
    if (facebookSignedIn) show(Next, true);
}

void LoginWindowView::OnLoginSuccess(const playfab::LoginResult& result) {
    log::info("Logged In as: {}", result.PlayFabId);
    const Authtypes stored = AuthService.AuthType();
    // Example: with Silent stored from an earlier run, opening the screen signs the guest in and
    // stops here with the choice panel open. After a click on the guest button the method is still
    // Silent, but the flag is set and the sync goes ahead.
    if (!isGuestLoginClicked && (stored == Authtypes::None || stored == Authtypes::Silent)) {
        // A remembered guest is signed in, but the screen still offers the choice.
        show(Panel, true);
        show(Next, false);
        return;
    }
    label("Syncing game progress...");
    Ref<LoginWindowView> self(*this);
    auto done = [self] {
        if (self) self->OnSyncResult();
    };
    // With no StoreData there is nothing to sync, so the last step runs at once and the panels
    // still change.
    if (StoreData* store = StoreData::Instance.get()) store->syncGameDataWithPlayFab(done);
    else done();
}

void LoginWindowView::OnSyncResult() {
    show(Panel, false);
    // A registration ends here too: its panel would stay over the signed-in one, covering its
    // buttons.
    show(RegisterPanel, false);
    show(Next, true);
}

void LoginWindowView::OnPlayFaberror(const playfab::PlayFabError& error) {
    switch (error.ErrorCode) {
        // This code is an invitation to register and not a failure: the register panel opens and
        // nothing is logged.
        case 1001:
            show(RegisterPanel, true);
            return;
        case 1005:
        case 1008:
        case 1142:
            label("Invalid Email or Password");
            break;
        // Other codes show the service's own message. Code 1039 from AddAccountAndPassword, for
        // example, puts "Silent Authentication by Device failed" on the label.
        default:
            label(error.ErrorMessage);
            break;
    }
    log::info("Sign-in refused: PlayFab error {}", error.ErrorCode);
    log::error("{}", error.GenerateErrorReport());
}

void LoginWindowView::LoginAfterCheckingNet() {
    AuthService.AuthType(Authtypes::Silent);
    AuthService.Authenticate();
}

void LoginWindowView::showLeaderBoard() {
    playfab::Client* client = playfab::playFabService();
    // Returning the log call leaves the function early; without a client there is nothing to send
    // to.
    if (!client) return log::error("User statistics not updated: no online service");
    client->UpdatePlayerStatistics(
        {{{"TotalPoints", prefs().readInt("TotalCoins", 0)}}}, [](const auto&) { log::info("User statistics updated"); },
        [](const playfab::PlayFabError& e) { log::error("{}", e.GenerateErrorReport()); });
}

void LoginWindowView::GetStatistics() {
    playfab::Client* client = playfab::playFabService();
    if (!client) return log::error("Statistics not received: no online service");
    client->GetPlayerStatistics(
        {},
        [](const playfab::GetPlayerStatisticsResult& r) {
            log::info("Received the following Statistics:");
            for (const auto& s : r.Statistics) log::info("Statistic ({}): {}", s.StatisticName, s.Value);
        },
        [](const playfab::PlayFabError& e) { log::error("{}", e.GenerateErrorReport()); });
}

ZB_COMPONENT(LoginWindowView,
             f.field("Username", &LoginWindowView::Username)
                 .field("Password", &LoginWindowView::Password)
                 .field("ConfirmPassword", &LoginWindowView::ConfirmPassword)
                 .field("LoginButton", &LoginWindowView::LoginButton)
                 .field("PlayAsGuestButton", &LoginWindowView::PlayAsGuestButton)
                 .field("LoginWithFacebook", &LoginWindowView::LoginWithFacebook)
                 .field("RegisterButton", &LoginWindowView::RegisterButton)
                 .field("CancelRegisterButton", &LoginWindowView::CancelRegisterButton)
                 .field("LoginWithGoogle", &LoginWindowView::LoginWithGoogle)
                 .field("RememberMe", &LoginWindowView::RememberMe)
                 .field("ProgressBar", &LoginWindowView::ProgressBar)
                 .field("Panel", &LoginWindowView::Panel)
                 .field("RegisterPanel", &LoginWindowView::RegisterPanel)
                 .field("Next", &LoginWindowView::Next)
                 .field("ClearStoredSignIn", &LoginWindowView::ClearStoredSignIn));

}  // namespace zb
