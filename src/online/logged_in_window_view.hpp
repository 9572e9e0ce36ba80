// LoggedInWindowView: the signed-in panel — continue to the main screen, or sign out.
#pragma once

#include <memory>

#include "online/play_fab_auth_service.hpp"
#include "platform/object.hpp"

namespace zb {

class Button;
class Toggle;

class LoggedInWindowView : public Component {
  public:
    Ref<Toggle> RememberMe;
    Ref<Button> ContinueButton, LogoutButton;

    void onEnabled() override;
    void onDisabled() override;
    void OnRememberMeChanged(bool on);
    void OnContinueClicked();
    void OnLogoutClicked();

  private:
    PlayFabAuthService& AuthService = PlayFabAuthService::Instance();
    // Ties the toggle's handler to the panel being shown: reset when it hides.
    std::shared_ptr<int> shown_;
};

}  // namespace zb
