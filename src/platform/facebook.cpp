#include "platform/facebook.hpp"

#include <nlohmann/json.hpp>

#include "platform/log.hpp"

namespace zb::facebook {

namespace {

// No Facebook app is configured on this build: initialisation completes, nobody is logged in,
// and a login attempt ends with an error the sign-in screen shows.
class Unavailable : public Sdk {
  public:
    void Init(std::function<void()> onInitComplete, std::function<void(bool)>) override {
        initialized_ = true;
        if (onInitComplete) onInitComplete();
    }
    bool IsInitialized() const override { return initialized_; }
    bool IsLoggedIn() const override { return false; }
    std::string CurrentAccessToken() const override { return {}; }
    void LogInWithReadPermissions(const std::vector<std::string>&,
                                  std::function<void(const LoginResult&)> onResult) override {
        log::info("Facebook sign-in is not available in this build");
        if (onResult) onResult({false, "Facebook sign-in is not available", ""});
    }
    void LogOut() override {}

  private:
    bool initialized_ = false;
};

std::unique_ptr<Sdk>& current() {
    static std::unique_ptr<Sdk> s = std::make_unique<Unavailable>();
    return s;
}

}  // namespace

void Sdk::GraphRequest(const std::string&, GraphResult done) {
    if (done) done("Facebook is not available", nlohmann::json::object());
}

Sdk& sdk() { return *current(); }

void setSdk(std::unique_ptr<Sdk> s) { current() = s ? std::move(s) : std::make_unique<Unavailable>(); }

}  // namespace zb::facebook
