// The sign-in screen's operations that no button of the shipped screen calls, against our
// backend: the guest sign-in, posting "TotalCoins" as "TotalPoints", and logging the statistics.
#include <gtest/gtest.h>

#include <thread>

#include "backend.hpp"
#include "fixtures/frame/frame_world.hpp"
#include "online/login_window_view.hpp"
#include "platform/device_info.hpp"
#include "platform/loader.hpp"
#include "platform/log.hpp"

namespace zb {
namespace {

class SignInOperations : public ::testing::Test {
  protected:
    void SetUp() override {
        backend = std::make_unique<server::Backend>(server::BackendConfig{}, ":memory:");
        ASSERT_GT(backend->start(), 0);
        // One attempt: a refused call answers at once.
        playfab::installPlayFab(*world.engine,
                                {"ZOLB", backend->url(), "", std::chrono::milliseconds(2000), 1});
        device::setIdentifier("sign-in-operations-device");
        std::string error;
        auto scene = loader::parseSceneFile(
            std::string(ZOLBAR_SOURCE_DIR) + "/assets/scenes/DemoScene2.scene.json", error);
        ASSERT_TRUE(scene) << error;
        loader::buildScene(*world.engine, *scene);
        view = world.engine->find("SignIn")->component<LoginWindowView>();
        settle();
    }
    void TearDown() override { device::setIdentifier(""); }
    void settle() {
        for (int i = 0; i < 300; ++i) {
            world.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    bool shown(const char* path) {
        Object* o = world.engine->find(path);
        return o && o->isLive();
    }

    test::FrameWorld world;
    std::unique_ptr<server::Backend> backend;
    LoginWindowView* view = nullptr;
};

TEST_F(SignInOperations, LoginAfterCheckingNetSignsInTheGuestAndStillOffersTheChoice) {
    ASSERT_TRUE(shown("Choice"));
    view->LoginAfterCheckingNet();
    settle();
    EXPECT_EQ(world.prefs->readInt(PlayFabAuthService::kAuthTypeKey), 1);
    EXPECT_FALSE(PlayFabAuthService::PlayFabId.empty());
    EXPECT_TRUE(shown("Choice"));
    EXPECT_FALSE(shown("Next"));
}

TEST_F(SignInOperations, TheTotalCoinsArePostedAndTheStatisticsListed) {
    log::Capture logs;
    view->GetStatistics();  // not signed in yet
    settle();
    EXPECT_TRUE(logs.contains("ERROR NotAuthenticated (1074)"))
        << ::testing::PrintToString(logs.lines());

    view->LoginAfterCheckingNet();
    settle();
    world.prefs->writeInt("TotalCoins", 250);
    view->showLeaderBoard();
    settle();
    EXPECT_TRUE(logs.contains("INFO User statistics updated"));
    // A value no run reaches is refused and the error report logged; the posted one stays.
    world.prefs->writeInt("TotalCoins", -5);
    view->showLeaderBoard();
    settle();
    EXPECT_TRUE(logs.contains("ERROR InvalidParams (1000)"));

    logs.clear();
    view->GetStatistics();
    settle();
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{"INFO Received the following Statistics:",
                                                      "INFO Statistic (TotalPoints): 250"}));
}

}  // namespace
}  // namespace zb
