// The leaderboard screen "LeaderBoard" as shipped, against our backend: the rows of a board, the
// id for a player with no name, paging round the three boards, a failed load, the name pop-up,
// posting the best endless result, and the friends' and around-the-player tabs.
#include <gtest/gtest.h>

#include <thread>

#include "backend.hpp"
#include "fixtures/frame/frame_world.hpp"
#include "online/play_fab_auth_service.hpp"
#include "online/playfab_manager.hpp"
#include "online/sample_manager.hpp"
#include "online/score_list.hpp"
#include "platform/device_info.hpp"
#include "platform/facebook.hpp"
#include "platform/loader.hpp"
#include "platform/log.hpp"
#include "platform/widgets.hpp"
#include "pump_until.hpp"

namespace zb {
namespace {

using Row = std::vector<std::string>;  // rank, player, value

// A Facebook layer with a person signed in, whose "/me" gives their name.
struct SignedInFacebook : facebook::Sdk {
    explicit SignedInFacebook(std::string name) : name(std::move(name)) {}
    std::string name;
    void Init(std::function<void()> done, std::function<void(bool)>) override { done(); }
    bool IsInitialized() const override { return true; }
    bool IsLoggedIn() const override { return true; }
    std::string CurrentAccessToken() const override { return "token"; }
    void LogInWithReadPermissions(const std::vector<std::string>&,
                                  std::function<void(const facebook::LoginResult&)> done) override {
        done({false, "", "token"});
    }
    void LogOut() override {}
    void GraphRequest(const std::string& path, GraphResult done) override {
        EXPECT_EQ(path, "/me");
        done("", {{"name", name}});
    }
};

class LeaderBoardScreen : public ::testing::Test {
  protected:
    void SetUp() override { startBackend(config()); }
    virtual server::BackendConfig config() const { return {}; }
    void TearDown() override {
        device::setIdentifier("");
        facebook::setSdk(nullptr);
    }
    void startBackend(server::BackendConfig config) {
        backend = std::make_unique<server::Backend>(config, ":memory:");
        ASSERT_GT(backend->start(), 0);
        // One attempt: a refused call fails at once instead of waiting out its retries.
        playfab::installPlayFab(*world.engine, {"ZOLB", backend->url(), "", std::chrono::milliseconds(2000), 1});
        device::setIdentifier("leaderboard-device");
    }
    // Another player, signed in on a client of their own, with a name (or none) and a score.
    std::string seed(const std::string& id, const std::string& name, int bestTime) {
        HttpClient http;
        playfab::Client other(http, {"ZOLB", backend->url(), "", std::chrono::milliseconds(2000), 1});
        int answers = 0, expected = 1;
        std::string playFabId;
        auto ok = [&](const auto&) { ++answers; };
        auto fail = [&](const playfab::PlayFabError& e) { ADD_FAILURE() << e.GenerateErrorReport(); ++answers; };
        other.LoginWithCustomID({id, true, {}}, [&](const playfab::LoginResult& r) { playFabId = r.PlayFabId; ++answers; }, fail);
        auto wait = [&] {
            test::pumpUntil(
                [&] {
                    http.poll();
                    other.poll();
                },
                [&] { return answers >= expected; });
            EXPECT_EQ(answers, expected);
        };
        wait();
        other.UpdatePlayerStatistics({{{"best_time", bestTime}}}, ok, fail);
        ++expected;
        if (!name.empty()) {
            other.UpdateUserTitleDisplayName({name}, ok, fail);
            ++expected;
        }
        wait();
        return playFabId;
    }
    void signInFirst() {
        PlayFabAuthService::Instance().AuthType(Authtypes::Silent);
        PlayFabAuthService::Instance().Authenticate();
        ASSERT_TRUE(test::pumpUntil([&] { world.frame(); }, [] { return PlayfabManager::IsLoggedIn(); }));
    }
    void tick() {
        world.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void open() {
        std::string error;
        auto scene = loader::parseSceneFile(std::string(ZOLBAR_SOURCE_DIR) + "/assets/scenes/LeaderBoard.scene.json", error);
        ASSERT_TRUE(scene) << error;
        loader::buildScene(*world.engine, *scene);
        screen = world.engine->find("LeaderBoardScripts")->component<SampleManager>();
    }
    // Game seconds of frames, the network answering in between.
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) tick();
    }
    // Frames until `done`, for as long as the network takes on a busy machine.
    template <class F>
    void runUntil(F done) {
        test::pumpUntil([&] { world.frame(); }, done);
    }
    std::string text(const char* path) { return world.engine->find(path)->component<Label>()->text; }
    bool shown(const char* path) {
        Object* o = world.engine->find(path);
        return o && o->isLive();
    }
    std::vector<Row> rows(const char* list) {
        std::vector<Row> out;
        for (Object* row : world.engine->find(list)->children()) {
            if (row->isDestroyed()) continue;
            Row r;
            for (const char* part : {"Rank", "Player", "Value"})
                r.push_back(row->transform.find(part)->object().component<Label>()->text);
            out.push_back(r);
        }
        return out;
    }
    std::string me() { return PlayfabManager::PlayerId(); }

    log::Capture logs;
    test::FrameWorld world;
    std::unique_ptr<server::Backend> backend;
    SampleManager* screen = nullptr;
};

// A board is built from whatever the service returned, in its order; no entries is one line.
TEST_F(LeaderBoardScreen, RowsOfABoard) {
    open();
    struct Case {
        const char* what;
        PlayfabManager::Entries entries;
        std::vector<Row> rows;
    };
    const std::vector<Case> cases{
        {"empty", {}, {{ScoreList::kEmpty, "", ""}}},
        {"named, then only an id",
         {{0, 900, "A1B2C3D4E5F60708", "Golda"}, {1, 850, "0F0E0D0C0B0A0908", ""}},
         {{"1", "Golda", "900"}, {"2", "0F0E0D0C0B0A0908", "850"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayfabManager::LeaderboardData = {{"best_time", c.entries}};
        screen->GoToLeaderboards();
        EXPECT_EQ(rows("Score List"), c.rows);
        EXPECT_EQ(text("Board/Title"), "Best Time");
        EXPECT_EQ(text("Board/ValueHeader"), "High Score");
        world.frame();  // the old rows go at the end of the frame
    }
}

TEST_F(LeaderBoardScreen, PagingWrapsRoundTheThreeBoards) {
    open();
    struct Step {
        bool next;  // the next button, else the previous one
        const char* title;
        const char* header;
    };
    const std::vector<Step> steps{
        {false, "Total Scores", "Total Points"},
        {true, "Best Time", "High Score"},
        {true, "High Scores", "Points"},
        {true, "Total Scores", "Total Points"},
        {true, "Best Time", "High Score"},
    };
    for (const Step& s : steps) {
        if (s.next) screen->NextLeaderboard();
        else screen->PrevLeaderboard();
        EXPECT_EQ(text("Board/Title"), s.title);
        EXPECT_EQ(text("Board/ValueHeader"), s.header);
    }
}

// A returning player with a name: the screen signs in by itself and shows the top seven, the
// friends' board (the player alone on it) and the rows around the player.
TEST_F(LeaderBoardScreen, AReturningPlayerSeesTheTopSevenAndTheTabs) {
    std::string nameless;
    for (int i = 0; i < 9; ++i) {
        const std::string id = seed("runner-" + std::to_string(i), i == 3 ? "" : "Runner" + std::to_string(i), 1000 - i * 10);
        if (i == 3) nameless = id;
    }
    world.prefs->writeInt("PlayerNamePicked", 1);
    world.prefs->writeInt(PlayFabAuthService::kAuthTypeKey, 1);
    open();
    runUntil([&] { return rows("Score List").size() == 7 && rows("H24 List").size() > 1; });
    run(0.2f);
    EXPECT_FALSE(shown("NamePopUp"));

    std::vector<Row> top = rows("Score List");
    ASSERT_EQ(top.size(), 7u);
    EXPECT_EQ(top[0], (Row{"1", "Runner0", "1000"}));
    EXPECT_EQ(top[3], (Row{"4", nameless, "970"})) << "the id of the runner with no name";
    EXPECT_EQ(top[6], (Row{"7", "Runner6", "940"}));
    EXPECT_TRUE(logs.contains("INFO GetLeaderboard completed: high_score"));
    screen->NextLeaderboard();
    EXPECT_EQ(rows("Score List"), (std::vector<Row>{{ScoreList::kEmpty, "", ""}}));
    screen->PrevLeaderboard();

    // The player has no score yet: alone is nobody on the friends' board.
    EXPECT_EQ(rows("Friends List"), (std::vector<Row>{{ScoreList::kNoFriends, "", ""}}));
    world.prefs->writeInt("EndlessRunnerTotalScore", 955);
    screen->PostButton->onClick.Invoke();
    // The post, its 2 s wait and the refresh: as long as the network takes on a busy machine.
    auto refreshed = [&] {
        std::vector<Row> around = rows("H24 List");
        return rows("Friends List").size() == 2 && around.size() == 7 && around[3][1] == me();
    };
    runUntil(refreshed);
    run(0.5f);
    std::vector<Row> friends = rows("Friends List");
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_EQ(friends[0], (Row{"1", me(), "955"}));
    EXPECT_EQ(friends[1][0], ScoreList::kNoFriends);
    std::vector<Row> around = rows("H24 List");
    ASSERT_EQ(around.size(), 7u);
    EXPECT_EQ(around[3], (Row{"6", me(), "955"})) << "the player in the middle";

    world.engine->find("Menu/FriendsText")->component<Button>()->onClick.Invoke();
    EXPECT_TRUE(shown("LeaderBoard/Friends"));
    EXPECT_TRUE(shown("Menu/FriendsBg"));
    EXPECT_FALSE(shown("LeaderBoard/Global"));
    EXPECT_FALSE(shown("Menu/GlobalBg"));
}

// The boards refused on a refresh: nothing new is shown (the old rows stay) and the failure is
// logged. (A refusal by fault, not by rate limit: which of the side-by-side calls a limit turns
// away depends on the order they arrive in.)
TEST_F(LeaderBoardScreen, RefusedBoardsFailTheLoadAndKeepTheOldRows) {
    seed("runner", "Runner", 500);
    world.prefs->writeInt("PlayerNamePicked", 1);
    signInFirst();
    open();
    runUntil([&] { return rows("Score List") == std::vector<Row>{{"1", "Runner", "500"}}; });
    const std::vector<Row> before = rows("Score List");
    ASSERT_EQ(before, (std::vector<Row>{{"1", "Runner", "500"}}));

    backend->setFaults({0, false, 403, false, false});
    screen->RefreshLeaderboards();
    runUntil([&] { return logs.contains("ERROR GetLeaderboard failed."); });
    run(0.2f);
    EXPECT_TRUE(logs.contains("ERROR GetLeaderboard failed."));
    EXPECT_TRUE(logs.contains(
        "ERROR ERROR: Failed to retrieve Leaderboards. Verify configuration on PlayFab GameManager matches the "
        "supplied documentation."));
    EXPECT_EQ(rows("Score List"), before);
    // The rows under it are old: the screen says the boards could not be read.
    EXPECT_TRUE(shown("Notice"));
    EXPECT_FALSE(shown("Notice/SignInOffer"));
    EXPECT_NE(text("Notice/Text").find("could not be loaded"), std::string::npos) << text("Notice/Text");
}

// Only a screen that had to sign in by itself with no name set posts the best endless result;
// without a stored sign-in method it neither signs in nor shows a board: it says the player is
// not signed in and offers the sign-in instead of asking for a name no account can take.
TEST_F(LeaderBoardScreen, TheFirstVisitAsksForANameAndMayPostTheBestRun) {
    struct Case {
        const char* what;
        int authType;
        bool signedInBefore;
        bool posted;
    };
    const std::vector<Case> cases{
        {"signs in by itself", 1, false, true},
        {"already signed in", 1, true, false},
        {"no stored sign-in", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playfab::playFabService()->ForgetAllCredentials();
        device::setIdentifier(std::string("device-") + c.what);
        world.prefs->writeInt("EndlessRunnerTotalScore", 4200);
        world.prefs->writeInt(PlayFabAuthService::kAuthTypeKey, c.authType);
        if (c.signedInBefore) signInFirst();
        open();
        run(8);
        EXPECT_EQ(shown("NamePopUp"), c.authType != 0);
        EXPECT_EQ(shown("Notice/SignInOffer"), c.authType == 0);
        EXPECT_EQ(PlayfabManager::IsLoggedIn(), c.authType != 0);
        EXPECT_EQ(logs.count("INFO UpdateStatistic (UpdateStatistic) completed."), c.posted ? 3u : 0u);
        if (c.posted) {
            EXPECT_EQ(rows("Score List"), (std::vector<Row>{{"1", me(), "4200"}}));
        }
        if (c.authType == 0) {
            EXPECT_TRUE(rows("Score List").empty());
            EXPECT_NE(text("Notice/Text").find("not signed in"), std::string::npos) << text("Notice/Text");
            world.engine->find("Notice/SignInOffer/SignInButton")->component<Button>()->onClick.Invoke();
            EXPECT_TRUE(world.engine->isLoadingScene());
        }
        logs.clear();
        world.engine->loadSceneNow("LevelsMenu");
    }
}

// The Facebook name is suggested without its spaces; a name taken by another player is
// refused, the pop-up closes all the same and comes back on the next visit.
TEST_F(LeaderBoardScreen, TheNamePopUp) {
    seed("golda", "GoldaMeir", 10);
    facebook::setSdk(std::make_unique<SignedInFacebook>("Borvik Ben Tov"));
    struct Case {
        const char* name;
        int picked;
        const char* log;
    };
    const std::vector<Case> cases{
        {"GoldaMeir", 0, "ERROR The player's display name is taken"},
        {nullptr, 1, "INFO The player's display name is now: BorvikBenTov"},
    };
    world.prefs->writeInt(PlayFabAuthService::kAuthTypeKey, 1);
    signInFirst();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        open();
        world.frame();
        ASSERT_TRUE(shown("NamePopUp"));
        InputField* input = world.engine->find("NamePopUp/NameInput")->component<InputField>();
        EXPECT_EQ(input->text, "BorvikBenTov");
        if (c.name) input->text = c.name;
        world.engine->find("NamePopUp/OkButton")->component<Button>()->onClick.Invoke();
        run(4);
        EXPECT_TRUE(shown("NamePopUp")) << "open until the wait is over";
        run(2);
        EXPECT_FALSE(shown("NamePopUp"));
        EXPECT_EQ(world.prefs->readInt("PlayerNamePicked", 0), c.picked);
        EXPECT_TRUE(logs.contains(c.log));
        world.engine->loadSceneNow("LevelsMenu");
    }
}

// A second load started before the first has answered: only the second completes, once.
TEST_F(LeaderBoardScreen, AnOverlappingLoadCompletesOnlyTheNewerOne) {
    signInFirst();
    open();
    int first = 0, second = 0;
    PlayfabManager::LoadLeaderboards(*screen, [&] { ++first; }, [&] { ++first; });
    PlayfabManager::LoadLeaderboards(*screen, [&] { ++second; }, [&] { ++second; });
    runUntil([&] { return second > 0; });
    run(0.5f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(PlayfabManager::leaderboardSuccessCount, 3);
}

// A sign-in that fails (the service cannot be reached) is no dead end either: the screen says
// why and offers the sign-in screen; a name typed meanwhile is not sent to an account it has not.
TEST_F(LeaderBoardScreen, AFailedSignInSaysWhyAndOffersTheSignIn) {
    world.prefs->writeInt(PlayFabAuthService::kAuthTypeKey, 1);
    backend.reset();
    open();
    run(0.1f);
    runUntil([&] { return shown("Notice"); });
    EXPECT_TRUE(shown("Notice/SignInOffer"));
    EXPECT_FALSE(shown("NamePopUp"));
    EXPECT_NE(text("Notice/Text").find("Signing in failed"), std::string::npos) << text("Notice/Text");
    screen->NewNameInserted();
    EXPECT_FALSE(logs.contains("NotAuthenticated"));
}

}  // namespace
}  // namespace zb
