// The sign-in service against our backend: each stored method, remember-me, registration on
// top of the guest account, sign-out, and listeners of screens that are gone.
#include "online/play_fab_auth_service.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "backend.hpp"
#include "fixtures/frame/frame_world.hpp"
#include "platform/device_info.hpp"
#include "platform/log.hpp"

namespace zb {
namespace {

class AuthService : public ::testing::Test {
  protected:
    void SetUp() override {
        backend = std::make_unique<server::Backend>(server::BackendConfig{}, ":memory:");
        ASSERT_GT(backend->start(), 0);
        // Registering hashes a password on the backend: a busy machine needs more than a
        // couple of seconds for it.
        playfab::installPlayFab(*world.engine, {"ZOLB", backend->url(), "", std::chrono::milliseconds(15000)});
        device::setIdentifier("device-under-test");
        screen = &world.engine->CreateObject("Screen");
        auth.OnDisplayAuthentication.AddListener(*screen, [this] { ++choices; });
        auth.OnLoginSuccess.AddListener(*screen, [this](const playfab::LoginResult& r) { logins.push_back(r); });
        auth.OnPlayFabError.AddListener(*screen, [this](const playfab::PlayFabError& e) { errors.push_back(e); });
        auth.Email.clear();
        auth.Password.clear();
    }
    void TearDown() override { device::setIdentifier(""); }
    // Authenticates with the stored method and waits for one event.
    void authenticate() {
        const std::size_t before = choices + logins.size() + errors.size();
        auth.Authenticate();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (choices + logins.size() + errors.size() == before && std::chrono::steady_clock::now() < end) {
            world.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        world.run(0.1f);
    }
    // Runs frames until every call sent so far (a link or unlink no event reports) has been
    // answered; a fixed count of frames is not enough on a busy machine.
    void settle() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (playfab::playFabService()->pending() > 0 && std::chrono::steady_clock::now() < end) {
            world.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(playfab::playFabService()->pending(), 0u);
    }

    test::FrameWorld world;
    std::unique_ptr<server::Backend> backend;
    PlayFabAuthService& auth = PlayFabAuthService::Instance();
    Object* screen = nullptr;
    int choices = 0;
    std::vector<playfab::LoginResult> logins;
    std::vector<playfab::PlayFabError> errors;
};

TEST_F(AuthService, AFirstStartAsksForAChoiceAndAGuestComesBackToTheSameAccount) {
    authenticate();
    EXPECT_EQ(choices, 1);
    auth.AuthType(Authtypes::Silent);
    authenticate();
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_TRUE(logins[0].NewlyCreated);
    EXPECT_EQ(PlayFabAuthService::PlayFabId, logins[0].PlayFabId);
    authenticate();
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[1].PlayFabId, logins[0].PlayFabId);
    EXPECT_FALSE(logins[1].NewlyCreated);
}

TEST_F(AuthService, RegisteringKeepsTheGuestAccountAndRememberMeSignsInWithoutAsking) {
    auth.AuthType(Authtypes::Silent);
    authenticate();
    const std::string guest = logins.at(0).PlayFabId;

    auth.Email = "borvik@example.org";
    auth.Password = "secret1";
    auth.RememberMe(true);
    auth.AuthType(Authtypes::RegisterPlayFabAccount);
    authenticate();
    ASSERT_EQ(logins.size(), 2u) << (errors.empty() ? "" : errors[0].GenerateErrorReport());
    EXPECT_EQ(logins[1].PlayFabId, guest);
    EXPECT_EQ(auth.AuthType(), Authtypes::EmailAndPassword);

    // The next visit holds no password: the remembered identity signs in.
    settle();
    EXPECT_EQ(auth.RememberMeId().size(), 36u);
    auth.Email.clear();
    auth.Password.clear();
    authenticate();
    ASSERT_EQ(logins.size(), 3u) << (errors.empty() ? "" : errors[0].GenerateErrorReport());
    EXPECT_EQ(logins[2].PlayFabId, guest);
    EXPECT_EQ(choices, 0);

    // Without remember-me and without credentials the screen asks.
    auth.ClearRememberMe();
    authenticate();
    EXPECT_EQ(choices, 1);
    // So it does when remember-me was switched on after signing in: no identity is linked yet.
    auth.RememberMe(true);
    authenticate();
    EXPECT_EQ(choices, 2);
    EXPECT_TRUE(errors.empty()) << errors[0].GenerateErrorReport();
}

// A second device signs in to an account whose first device is remembered: the account takes no
// second identity, and that device must neither remember one nor later sign in to a new account.
TEST_F(AuthService, ARememberMeTheAccountRefusesIsNotKeptAndNoStartMakesAnAccount) {
    log::Capture logs;
    auth.AuthType(Authtypes::Silent);
    authenticate();
    const std::string account = logins.at(0).PlayFabId;
    auth.Email = "borvik@example.org";
    auth.Password = "secret1";
    auth.RememberMe(true);
    auth.AuthType(Authtypes::RegisterPlayFabAccount);
    authenticate();
    settle();
    ASSERT_EQ(auth.RememberMeId().size(), 36u);

    // The second device: nothing remembered, the same e-mail and password, remember-me on.
    auth.ClearRememberMe();
    auth.RememberMe(true);
    auth.AuthType(Authtypes::EmailAndPassword);
    authenticate();
    settle();
    ASSERT_EQ(logins.size(), 3u);
    EXPECT_EQ(logins[2].PlayFabId, account);
    EXPECT_EQ(auth.RememberMeId(), "");
    EXPECT_TRUE(logs.contains("it is not remembered"));

    // Its next start holds no password: it asks, and no account is made.
    auth.Email.clear();
    auth.Password.clear();
    authenticate();
    EXPECT_EQ(choices, 1);
    EXPECT_EQ(logins.size(), 3u);

    // An identity remembered by an older build that no account holds is forgotten, not used
    // to make one.
    auth.RememberMeId("5b0c3a8e-0000-4000-8000-000000000000");
    authenticate();
    EXPECT_EQ(choices, 2);
    EXPECT_EQ(auth.RememberMeId(), "");
    EXPECT_EQ(logins.size(), 3u);
    EXPECT_TRUE(errors.empty()) << errors[0].GenerateErrorReport();
}

TEST_F(AuthService, AnUnknownEmailOrAFailedDeviceSignInIsAnError) {
    auth.Email = "nobody@example.org";
    auth.Password = "secret1";
    auth.AuthType(Authtypes::EmailAndPassword);
    authenticate();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ErrorCode, 1001);

    backend->setFaults({0, false, 403, false, false});
    auth.AuthType(Authtypes::RegisterPlayFabAccount);
    authenticate();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1].ErrorCode, 1039);
    EXPECT_EQ(errors[1].ErrorMessage, "Silent Authentication by Device failed");
}

TEST_F(AuthService, SigningOutUnlinksTheDeviceSoTheNextGuestIsANewAccount) {
    auth.AuthType(Authtypes::Silent);
    authenticate();
    const std::string first = logins.at(0).PlayFabId;
    auth.UnlinkSilentAuth();
    settle();
    EXPECT_EQ(backend->callCount("Client/UnlinkAndroidDeviceID"), 1);
    authenticate();
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_NE(logins[1].PlayFabId, first);
    EXPECT_TRUE(logins[1].NewlyCreated);
}

TEST_F(AuthService, AScreenThatWasLeftHearsNoMore) {
    world.engine->destroy(screen);
    world.frame();
    auth.AuthType(Authtypes::Silent);
    auth.Authenticate();
    world.run(1);
    EXPECT_TRUE(logins.empty());
    EXPECT_EQ(auth.OnLoginSuccess.listenerCount(), 0u);
}

}  // namespace
}  // namespace zb
