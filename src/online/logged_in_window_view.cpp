/*
 * Fills the signed-in panel from the stored remember-me choice each time it is enabled and
 * attaches its handlers for that showing only. Signing out clears the stored sign-in state before
 * it queues the main screen.
 */
#include "online/logged_in_window_view.hpp"

#include "platform/engine.hpp"
#include "platform/facebook.hpp"
#include "platform/registry.hpp"
#include "platform/widgets.hpp"

namespace zb {

void LoggedInWindowView::onEnabled() {
    // A fresh token for each showing lets the handlers of the last one lapse, so they don't pile
    // up.
    shown_ = std::make_shared<int>(0);
    if (RememberMe) {
        // Set before the listener is attached, so loading the stored value cannot write it back.
        RememberMe->SetIsOn(AuthService.RememberMe());
        RememberMe->onValueChanged.AddListener(LifeToken(shown_), [this](bool on) { OnRememberMeChanged(on); });
    }
    if (ContinueButton) ContinueButton->onClick.AddListener(LifeToken(shown_), [this] { OnContinueClicked(); });
    if (LogoutButton) LogoutButton->onClick.AddListener(LifeToken(shown_), [this] { OnLogoutClicked(); });
}

void LoggedInWindowView::onDisabled() { shown_.reset(); }

void LoggedInWindowView::OnRememberMeChanged(bool on) { AuthService.RememberMe(on); }

void LoggedInWindowView::OnContinueClicked() { engine().queueScene("MainScreen"); }

void LoggedInWindowView::OnLogoutClicked() {
    AuthService.UnlinkSilentAuth();
    AuthService.ClearRememberMe();
    AuthService.AuthType(Authtypes::None);
    // The sign-in screen takes a live Facebook token as signed in, so that session has to end too.
    facebook::sdk().LogOut();
    engine().queueScene("MainScreen");
}

ZB_COMPONENT(LoggedInWindowView, f.field("RememberMe", &LoggedInWindowView::RememberMe)
                                     .field("ContinueButton", &LoggedInWindowView::ContinueButton)
                                     .field("LogoutButton", &LoggedInWindowView::LogoutButton));

}  // namespace zb
