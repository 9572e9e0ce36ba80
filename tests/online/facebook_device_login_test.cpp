// Facebook's device login against our backend's Graph endpoints: the shipped sign-in screen from
// the code panel and the approval page to a PlayFab sign-in, cancel, expiry, slow-down, a token
// /me refuses, the test-only calls missing from a game backend, the kept token across a restart
// and its removal on log-out. No secret may reach the log.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <thread>

#include "backend.hpp"
#include "fixtures/frame/frame_world.hpp"
#include "online/login_window_view.hpp"
#include "platform/device_info.hpp"
#include "platform/facebook_device.hpp"
#include "platform/loader.hpp"
#include "platform/log.hpp"
#include "platform/playfab_client.hpp"
#include "platform/widgets.hpp"

namespace zb {
namespace {

// Runs the device login over HTTP against a backend started inside the test. start() brings up the
// backend, PlayFab and the Facebook layer; calling restart() again plays a new run of the game
// over the same folder and backend. logIn() takes a login from the request through the prompt to
// its result, and until() keeps frames running while a test waits. TearDown searches the captured
// log for this client token and for everything in `tokens`, so a test that gets a token without
// logIn() has to add it there. The last test builds a backend of its own.
constexpr const char* kClientToken = "c1ient-t0ken-of-the-app";

class FacebookDeviceLogin : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folder; the folder is emptied in case an earlier process had the same id.
        folder = std::filesystem::temp_directory_path() /
                 ("zolbar-fb-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        device::setIdentifier("facebook-test-device");
    }
    void start(server::FacebookGraphConfig graph = {}) {
        graph.appId = "4242";
        graph.clientToken = kClientToken;
        graph.testCalls = true;
        // An interval of 5 counts as not chosen and becomes 0.03 s, so that logins do not wait
        // seconds between polls. Other values stay, such as the 0.02 of the slow-down test, but a
        // test cannot ask for exactly 5.
        if (graph.pollIntervalSeconds == 5) graph.pollIntervalSeconds = 0.03;
        server::BackendConfig config;
        config.facebook = graph;
        backend = std::make_unique<server::Backend>(config, (folder / "backend.sqlite").string());
        ASSERT_GT(backend->start(), 0);
        playfab::installPlayFab(*world.engine, {"ZOLB", backend->url(), "", std::chrono::milliseconds(2000)});
        restart();
    }
    // A new run of the game's Facebook layer over the same user data folder.
    void restart() {
        // The settings are handed over as a callback that holds its own copy of the address, so a
        // later call does not reach back into the backend object.
        facebook::installDeviceLogin(
            *world.engine, [url = backend->url()] { return facebook::DeviceLoginSettings{"4242", kClientToken, url}; },
            folder.string());
    }
    void TearDown() override {
        for (const std::string& line : logs.lines()) {
            EXPECT_EQ(line.find(kClientToken), std::string::npos) << line;
            // An empty string is found in every line, so `tokens` must hold no empty entry;
            // logIn() checks for that before adding one.
            for (const std::string& t : tokens) EXPECT_EQ(line.find(t), std::string::npos) << line;
        }
        // The Facebook layer goes before the backend it talks to, and the folder goes last because
        // the database and the token file lie in it.
        facebook::setSdk(nullptr);
        device::setIdentifier("");
        if (backend) backend->stop();
        std::filesystem::remove_all(folder);
    }
    // The cast throws if another kind of SDK is installed, so this may be called only after
    // restart() has put in the device login.
    facebook::DeviceLogin& fb() { return dynamic_cast<facebook::DeviceLogin&>(facebook::sdk()); }

    // Frames until `done` holds; the bound only keeps a broken build from hanging.
    template <class F>
    bool until(F done, double seconds = 10) {
        // The condition is tested before the clock, so one that already holds runs no frame. A
        // condition that is always false turns this into a plain wait: until([] { return false; },
        // 0.3) runs frames for 0.3 s.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            world.frame();
            // The short sleep leaves processor time to the backend, which answers from the same
            // process.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // The person types the shown code on the backend's page (its test-only form).
    bool approve(const std::string& name = "Mira Vell") {
        httplib::Client http(backend->url());
        // The code is taken from the current prompt, so this works only while a login is waiting
        // for approval.
        auto r = http.Post("/test/facebook/approve", httplib::Params{{"user_code", fb().Prompt()->UserCode}, {"name", name}});
        return r && r->status == 200;
    }
    facebook::LoginResult logIn(bool approveIt, double secondsBeforeApproving = 0) {
        facebook::LoginResult result;
        bool done = false;
        // The callback writes to local variables, so the wait for `done` below has to see it run
        // before this function returns.
        fb().LogInWithReadPermissions({"public_profile", "email"}, [&](const facebook::LoginResult& r) {
            result = r;
            done = true;
        });
        // A login can also end without ever showing a code, so either outcome stops the wait.
        EXPECT_TRUE(until([&] { return fb().Prompt() || done; }));
        // Runs frames with the code still unapproved, which lets polls go out in the meantime; the
        // default of 0 adds no real delay.
        until([] { return false; }, secondsBeforeApproving);
        if (approveIt && fb().Prompt()) {
            EXPECT_TRUE(approve());
        }
        EXPECT_TRUE(until([&] { return done; }));
        if (!result.AccessToken.empty()) tokens.push_back(result.AccessToken);
        return result;
    }

    // Declared first, so it captures before the world is built and until the other members have
    // been destroyed.
    log::Capture logs;
    std::filesystem::path folder;
    test::FrameWorld world;
    std::unique_ptr<server::Backend> backend;
    std::vector<std::string> tokens;
};

TEST_F(FacebookDeviceLogin, TheSignInScreenShowsTheCodeAndEndsSignedInThroughPlayFab) {
    start();
    std::string error;
    auto scene = loader::parseSceneFile(std::string(ZOLBAR_SOURCE_DIR) + "/assets/scenes/DemoScene2.scene.json", error);
    ASSERT_TRUE(scene) << error;
    loader::buildScene(*world.engine, *scene);
    auto shown = [&](const char* path) {
        Object* o = world.engine->find(path);
        return o && o->isLive();
    };
    until([] { return false; }, 0.3);  // the screen's start
    EXPECT_TRUE(shown("Choice"));
    EXPECT_FALSE(shown("FacebookCode/Box"));

    world.engine->find("SignIn")->component<LoginWindowView>()->OnLoginWithFacebookClicked();
    ASSERT_TRUE(until([&] { return shown("FacebookCode/Box"); }));
    EXPECT_FALSE(shown("Choice"));  // the code panel stands in its place
    ASSERT_NE(fb().Prompt(), nullptr);
    // A copy, because the prompt belongs to the running login and is gone once that ends.
    const facebook::LoginPrompt prompt = *fb().Prompt();
    EXPECT_EQ(world.engine->find("FacebookCode/Box/Code")->component<Label>()->text, prompt.UserCode);
    EXPECT_EQ(world.engine->find("FacebookCode/Box/Address")->component<Label>()->text, prompt.VerificationUri);
    EXPECT_EQ(prompt.VerificationUri, backend->url() + "/device");
    EXPECT_EQ(prompt.UserCode.size(), 8u);

    // The person types it on the page behind the address, as one would: lower case, spaced.
    std::string typed = prompt.UserCode.substr(0, 4) + " " + prompt.UserCode.substr(4);
    // Turns a code like "ABCD2345", already split in the middle, into "abcd 2345", so the page has
    // to ignore both case and the space. The cast is needed because tolower is undefined for
    // negative char values.
    for (char& ch : typed) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    httplib::Client page(backend->url());
    // This is the page whose address the panel shows, not the test-only call that approve() uses.
    auto approved = page.Post("/device", httplib::Params{{"user_code", typed}, {"name", "Mira Vell"}});
    ASSERT_TRUE(approved);
    EXPECT_EQ(approved->status, 200);
    ASSERT_TRUE(until([&] { return shown("Next"); }));
    EXPECT_FALSE(shown("FacebookCode/Box"));
    EXPECT_EQ(world.prefs->readInt(PlayFabAuthService::kAuthTypeKey), 6);
    EXPECT_FALSE(PlayFabAuthService::PlayFabId.empty());
    const std::string token = fb().CurrentAccessToken();
    ASSERT_FALSE(token.empty());
    // This token came through the screen and not through logIn(), so it is added by hand for the
    // log search at teardown.
    tokens.push_back(token);
    EXPECT_EQ(fb().userName(), "Mira Vell");

    // Kept in the user data folder for its user only, never in the prefs store.
    struct stat st {};
    ASSERT_EQ(::stat(fb().tokenFile().c_str(), &st), 0);
    // The mask leaves only the permission bits; 0600 is read and write for the owner and nothing
    // for the group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600);
    for (const auto& entry : world.prefs->entries())
        EXPECT_EQ(world.prefs->readString(entry.key).find(token), std::string::npos) << entry.key;
}

TEST_F(FacebookDeviceLogin, CancelEndsTheLoginAndALaterApprovalSignsNobodyIn) {
    start();
    std::string error;
    auto scene = loader::parseSceneFile(std::string(ZOLBAR_SOURCE_DIR) + "/assets/scenes/DemoScene2.scene.json", error);
    ASSERT_TRUE(scene) << error;
    loader::buildScene(*world.engine, *scene);
    auto* view = world.engine->find("SignIn")->component<LoginWindowView>();
    until([] { return false; }, 0.3);  // the screen's start
    view->OnLoginWithFacebookClicked();
    ASSERT_TRUE(until([&] { return fb().Prompt() != nullptr; }));
    // The prompt can be there before the view has shown it, so the view gets one more frame.
    world.frame();
    ASSERT_TRUE(world.engine->find("FacebookCode/Box")->isLive());
    // Kept before the cancel, which clears the prompt.
    const std::string code = fb().Prompt()->UserCode;

    world.engine->find("FacebookCode/Box/CancelButton")->component<Button>()->onClick.Invoke();
    world.frame();
    EXPECT_EQ(fb().Prompt(), nullptr);
    EXPECT_FALSE(world.engine->find("FacebookCode/Box")->isLive());
    EXPECT_TRUE(world.engine->find("Choice")->isLive());
    EXPECT_EQ(world.engine->find("Progress/Text")->component<Label>()->text, "Facebook Login Cancelled.");

    httplib::Client http(backend->url());
    // approve() reads the code from the prompt, which is gone by now, so the saved code is posted
    // directly.
    ASSERT_TRUE(http.Post("/test/facebook/approve", httplib::Params{{"user_code", code}, {"name", "Late"}}));
    // At 0.03 s between polls this leaves room for about ten, so a login that was still polling
    // would have fetched the token by now.
    until([] { return false; }, 0.3);
    EXPECT_TRUE(fb().CurrentAccessToken().empty());
    EXPECT_FALSE(std::filesystem::exists(fb().tokenFile()));
}

TEST_F(FacebookDeviceLogin, AnUnapprovedCodeExpiresAndTheLoginStops) {
    server::FacebookGraphConfig graph;
    // With polls 0.03 s apart, several of them find the code still pending before it runs out.
    graph.codeLifetimeSeconds = 0.3;
    start(graph);
    const facebook::LoginResult r = logIn(false);
    // Running out is reported as an error and not as the person's own cancel.
    EXPECT_FALSE(r.Cancelled);
    EXPECT_EQ(r.Error, "The Facebook code has expired. Try again.");
    EXPECT_EQ(fb().Prompt(), nullptr);
    EXPECT_TRUE(fb().CurrentAccessToken().empty());
}

TEST_F(FacebookDeviceLogin, AskedToSlowDownItPollsLessOftenAndStillSignsIn) {
    server::FacebookGraphConfig graph;
    graph.pollIntervalSeconds = 0.02;
    // Polls sent every 0.02 s, as the server itself advises, come well inside the 0.15 s gap it
    // insists on, so it has cause to ask for a slower pace.
    graph.minPollGapSeconds = 0.15;  // what the server tolerates is slower than what it says
    start(graph);
    // The approval waits 0.6 s, four times the tolerated gap, so that the request to slow down
    // arrives while the login is still open.
    const facebook::LoginResult r = logIn(true, 0.6);
    EXPECT_TRUE(r.Error.empty()) << r.Error;
    EXPECT_FALSE(r.AccessToken.empty());
    EXPECT_TRUE(logs.contains("asked to poll more slowly"));
}

TEST_F(FacebookDeviceLogin, ATokenMeRefusesIsNeitherUsedNorKept) {
    server::FacebookGraphConfig graph;
    graph.tokenLifetime = std::chrono::seconds(0);  // dead by the time /me is asked
    start(graph);
    // The code is approved as usual; the login fails only at the step after it, when the new token
    // is tried on /me.
    const facebook::LoginResult r = logIn(true);
    EXPECT_EQ(r.Error, "Facebook did not confirm the sign-in. Try again.");
    EXPECT_TRUE(r.AccessToken.empty());
    EXPECT_TRUE(fb().CurrentAccessToken().empty());
    EXPECT_FALSE(std::filesystem::exists(fb().tokenFile()));
}

TEST_F(FacebookDeviceLogin, TheTokenIsKeptAcrossARestartUntilLogOutOrRevocation) {
    start();
    const facebook::LoginResult first = logIn(true);
    ASSERT_FALSE(first.AccessToken.empty()) << first.Error;

    // The next run finds it at once, and PlayFab takes it.
    restart();
    bool initDone = false;
    fb().Init([&] { initDone = true; }, nullptr);
    // No frame has run since the call, so Init reports back before it returns and the kept token
    // is usable at once.
    EXPECT_TRUE(initDone);
    EXPECT_TRUE(fb().IsLoggedIn());
    EXPECT_EQ(fb().CurrentAccessToken(), first.AccessToken);
    bool signedIn = false;
    playfab::playFabService()->LoginWithFacebook(
        {first.AccessToken, true, {}}, [&](const playfab::LoginResult&) { signedIn = true; },
        [&](const playfab::PlayFabError& e) { ADD_FAILURE() << e.ErrorMessage; });
    EXPECT_TRUE(until([&] { return signedIn; }));

    fb().LogOut();
    EXPECT_FALSE(std::filesystem::exists(fb().tokenFile()));
    // A new run after the log-out shows that nothing is left to sign in with, beyond the running
    // layer having forgotten the token.
    restart();
    fb().Init(nullptr, nullptr);
    EXPECT_FALSE(fb().IsLoggedIn());

    // A token revoked between runs is found at start, then dropped once /me refuses it.
    const facebook::LoginResult second = logIn(true);
    ASSERT_FALSE(second.AccessToken.empty()) << second.Error;
    httplib::Client http(backend->url());
    // The token is revoked on the backend only, so the game's file still holds it when the next
    // run starts.
    ASSERT_TRUE(http.Post("/test/facebook/revoke", httplib::Params{{"access_token", second.AccessToken}}));
    restart();
    fb().Init(nullptr, nullptr);
    // Init takes up the kept token first; the refusal arrives while frames run, so the test has to
    // wait for it.
    EXPECT_TRUE(until([&] { return fb().CurrentAccessToken().empty(); }));
    EXPECT_FALSE(std::filesystem::exists(fb().tokenFile()));
}

// The leaderboard's name suggestion: "/me" of the signed-in person; nobody signed in, no call.
TEST_F(FacebookDeviceLogin, TheGraphRequestForMeGivesTheSignedInPersonsName) {
    start();
    auto me = [this] {
        // Empty until the callback runs, which keeps a missing reply apart from one with an empty
        // error text.
        std::optional<std::pair<std::string, nlohmann::json>> reply;
        fb().GraphRequest("/me", [&](const std::string& error, const nlohmann::json& result) {
            reply.emplace(error, result);
        });
        EXPECT_TRUE(until([&] { return reply.has_value(); }));
        // Without a reply the error reads "no reply", so the comparisons below fail with a clear
        // text instead of reading an empty optional.
        return reply.value_or(std::pair<std::string, nlohmann::json>{"no reply", {}});
    };
    // The refusal also comes through the callback, so a caller gets an answer whether or not
    // anyone is signed in.
    EXPECT_EQ(me().first, "Not signed in with Facebook");
    ASSERT_FALSE(logIn(true).AccessToken.empty());
    const auto [error, result] = me();
    EXPECT_EQ(error, "");
    EXPECT_EQ(result.value("name", ""), "Mira Vell");
}

TEST_F(FacebookDeviceLogin, TheTestCallsAnswerOnlyOnABackendStartedForTests) {
    server::BackendConfig config;
    // The app id and client token match those of the other tests, but testCalls keeps its default,
    // so the result depends on that flag.
    config.facebook.appId = "4242";
    config.facebook.clientToken = kClientToken;
    server::Backend game(config, ":memory:");
    ASSERT_GT(game.start(), 0);
    httplib::Client http(game.url());
    for (const char* call : {"/test/facebook/approve", "/test/facebook/revoke"}) {
        auto r = http.Post(call, httplib::Params{{"user_code", "ABCD2345"}, {"name", "Anyone"}});
        // A call without any reply ends the test here, so the 404 below is an answer from a
        // running server.
        ASSERT_TRUE(r) << call;
        // 404 means that the path itself is unknown, not that the form's values were turned down.
        EXPECT_EQ(r->status, 404) << call;
    }
    game.stop();
}

}  // namespace
}  // namespace zb
