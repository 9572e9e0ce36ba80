// The sign-in screen "DemoScene2" as shipped, against our backend: the choice, the guest, the
// register panel on an unknown e-mail, the error labels, and a returning guest.
#include <gtest/gtest.h>

#include <thread>

#include "backend.hpp"
#include "fixtures/frame/frame_world.hpp"
#include "online/login_window_view.hpp"
#include "online/progress_bar_view.hpp"
#include "platform/device_info.hpp"
#include "platform/loader.hpp"
#include "platform/log.hpp"
#include "platform/widgets.hpp"

namespace zb {
namespace {

class SignInScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        backend = std::make_unique<server::Backend>(server::BackendConfig{}, ":memory:");
        ASSERT_GT(backend->start(), 0);
        playfab::installPlayFab(*world.engine, {"ZOLB", backend->url(), "", std::chrono::milliseconds(2000)});
        device::setIdentifier("sign-in-screen-device");
        PlayFabAuthService::Instance().Email.clear();
        PlayFabAuthService::Instance().Password.clear();
    }
    void TearDown() override { device::setIdentifier(""); }
    void open() {
        std::string error;
        auto scene = loader::parseSceneFile(std::string(ZOLBAR_SOURCE_DIR) + "/assets/scenes/DemoScene2.scene.json", error);
        ASSERT_TRUE(scene) << error;
        loader::buildScene(*world.engine, *scene);
        view = world.engine->find("SignIn")->component<LoginWindowView>();
        settle();
    }
    // Frames until the network is quiet and the bar's sweeps are done.
    void settle() {
        for (int i = 0; i < 400; ++i) {
            world.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    bool shown(const char* path) {
        Object* o = world.engine->find(path);
        return o && o->isLive();
    }
    void type(const char* field, const std::string& text) {
        world.engine->find(field)->component<InputField>()->text = text;
    }
    std::string label() { return world.engine->find("Progress/Text")->component<Label>()->text; }

    test::FrameWorld world;
    std::unique_ptr<server::Backend> backend;
    LoginWindowView* view = nullptr;
};

TEST_F(SignInScreen, AFirstStartOffersTheChoiceAndTheGuestEndsSignedIn) {
    open();
    EXPECT_TRUE(shown("Choice"));
    EXPECT_FALSE(shown("Next"));
    EXPECT_FALSE(shown("Register"));
    view->OnPlayAsGuestClicked();
    settle();
    EXPECT_FALSE(shown("Choice"));
    EXPECT_TRUE(shown("Next"));
    EXPECT_EQ(world.prefs->readInt(PlayFabAuthService::kAuthTypeKey), 1);
}

TEST_F(SignInScreen, AnUnknownEmailOpensRegistrationWhichKeepsTheGuestAccount) {
    world.prefs->writeInt(PlayFabAuthService::kAuthTypeKey, 1);
    open();  // a returning guest: signed in silently, the choice still offered, no sync
    EXPECT_TRUE(shown("Choice"));
    EXPECT_FALSE(shown("Next"));
    const std::string guest = PlayFabAuthService::PlayFabId;
    ASSERT_FALSE(guest.empty());

    type("Choice/Email", "borvik@example.org");
    type("Choice/Password", "secret1");
    view->OnLoginClicked();
    settle();
    EXPECT_TRUE(shown("Register"));

    type("Register/ConfirmPassword", "secret2");
    view->OnRegisterButtonClicked();
    EXPECT_EQ(label(), "Passwords do not Match.");
    EXPECT_EQ(world.prefs->readInt(PlayFabAuthService::kAuthTypeKey), 3);  // the e-mail attempt's

    type("Register/ConfirmPassword", "secret1");
    view->OnRegisterButtonClicked();
    settle();
    EXPECT_TRUE(shown("Next"));
    EXPECT_EQ(PlayFabAuthService::PlayFabId, guest);

    type("Choice/Password", "wrong-one");
    log::Capture logged;
    view->OnLoginClicked();
    settle();
    EXPECT_EQ(label(), "Invalid Email or Password");
    // The code goes to the log with what it is, not as a bare number.
    EXPECT_EQ(logged.count("INFO Sign-in refused: PlayFab error 1142"), 1u);
}

}  // namespace
}  // namespace zb
