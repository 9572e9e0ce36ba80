// A player's journey on the game's own backend, through the shipped screens: on a first device
// they play as a guest, register an e-mail and pick a display name; on a second device (another
// prefs file beside the first, so the same embedded backend) they sign in with that e-mail and
// find their upgrades, books and levels, and their name on the leaderboard.
#include <gtest/gtest.h>

#include <string>

#include "data/level_progress.hpp"
#include "data/store_data.hpp"
#include "online/login_window_view.hpp"
#include "online/play_fab_auth_service.hpp"
#include "platform/device_info.hpp"
#include "platform/playfab_client.hpp"
#include "platform/prefs.hpp"
#include "platform/widgets.hpp"
#include "scenario/run_zolbar.hpp"
#include "scenario/session_run.hpp"

namespace zb {
namespace {

constexpr const char* kEmail = "mira@example.org";
constexpr const char* kPassword = "Kugel-1881";

// One device: a game session on its own prefs file and device identifier.
struct Device {
    static const char* identify(const std::string& id) {
        device::setIdentifier(id);
        PlayFabAuthService::Instance().Email.clear();
        PlayFabAuthService::Instance().Password.clear();
        return "";
    }
    Device(const std::string& prefsFile, const std::string& id, const char* scene)
        : identified(identify(id)), run(scene, 1, prefsFile) {
        run.runWithNetwork(0.5);
    }
    ~Device() { device::setIdentifier(""); }

    const char* identified;  // before the session starts
    test::SessionRun run;

    Engine& engine() { return run.engine(); }
    Prefs& prefs() { return run.prefs(); }
    template <class F>
    bool runUntil(F done) { return run.runWithNetworkUntil(done); }
    bool shown(const char* path) {
        Object* o = engine().find(path);
        return o && o->isLive();
    }
    void type(const char* field, const std::string& text) { engine().find(field)->component<InputField>()->text = text; }
    LoginWindowView& signIn() { return *engine().find("SignIn")->component<LoginWindowView>(); }
    void load(const char* scene) {
        engine().queueScene(scene);
        run.runWithNetwork(0.2);
    }
};

TEST(PlayerJourney, GuestThenEmailThenASecondDeviceFindsEverythingAndTheNameIsOnTheBoard) {
    test::TempDir folder;
    {
        Prefs before(folder.file("first.sqlite"));
        // The lives below cost 4500 of these books; the account pays them once it holds the books.
        before.writeInt(progress::kTotalBooks, 5700);
        for (int level = 1; level <= 5; ++level) before.writeInt(progress::LevelKey(level), 1);
        before.writeInt("EndlessRunnerTotalScore", 4321);
        before.Flush();
    }
    {
        Device first(folder.file("first.sqlite"), "first-device", "DemoScene2");
        ASSERT_TRUE(StoreData::Instance);
        StoreData::Instance->TotalLives(3);
        StoreData::Instance->SaveStoreData();

        first.signIn().OnPlayAsGuestClicked();
        ASSERT_TRUE(first.runUntil([&] { return first.shown("Next"); }));
        first.load("DemoScene2");
        first.type("Choice/Email", kEmail);
        first.type("Choice/Password", kPassword);
        first.signIn().OnLoginClicked();
        ASSERT_TRUE(first.runUntil([&] { return first.shown("Register"); }));  // an unknown e-mail
        first.type("Register/ConfirmPassword", kPassword);
        first.signIn().OnRegisterButtonClicked();
        ASSERT_TRUE(first.runUntil([&] { return first.shown("Next"); }));
        EXPECT_FALSE(first.shown("Register")) << "the register panel would cover the signed-in one";

        first.load("LeaderBoard");
        ASSERT_TRUE(first.runUntil([&] { return first.shown("NamePopUp"); }));
        first.type("NamePopUp/NameInput", "Mira");
        first.engine().find("NamePopUp/OkButton")->component<Button>()->onClick.Invoke();
        ASSERT_TRUE(first.runUntil([&] { return first.prefs().readInt("PlayerNamePicked") == 1; }));
        // On the next visit, with a name picked, the player posts their best run.
        first.load("MainScreen");
        first.load("LeaderBoard");
        EXPECT_FALSE(first.shown("NamePopUp"));
        first.engine().find("PostButton")->component<Button>()->onClick.Invoke();
        first.run.runWithNetwork(4);
        ASSERT_TRUE(first.runUntil([] { return playfab::playFabService()->pending() == 0; }));
    }

    Device second(folder.file("second.sqlite"), "second-device", "DemoScene2");
    second.type("Choice/Email", kEmail);
    second.type("Choice/Password", kPassword);
    second.signIn().OnLoginClicked();
    ASSERT_TRUE(second.runUntil([&] { return second.shown("Next"); }));
    // The first device's balance, the larger, went back up to the account at its last sync.
    EXPECT_EQ(second.prefs().readInt(progress::kTotalBooks), 5700);
    EXPECT_EQ(second.prefs().readInt(progress::LevelKey(5)), 1);
    EXPECT_EQ(second.prefs().readInt(progress::LevelKey(6)), 0);
    ASSERT_TRUE(StoreData::Instance);
    EXPECT_EQ(StoreData::Instance->TotalLives(), 3);

    second.load("LeaderBoard");
    auto boardHasMira = [&] {
        Object* list = second.engine().find("Score List");
        if (!list) return false;
        for (Object* row : list->children()) {
            Transform* player = row->transform.find("Player");
            Transform* value = row->transform.find("Value");
            if (player && value && player->object().component<Label>()->text == "Mira")
                return value->object().component<Label>()->text == "4321";
        }
        return false;
    };
    EXPECT_TRUE(second.runUntil(boardHasMira));
}

}  // namespace
}  // namespace zb
