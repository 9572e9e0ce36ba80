// The service client against our backend on a loopback port: typed calls, error reports,
// retries by the rules, and faults that never hold up a frame.
#include "platform/playfab_client.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "backend.hpp"
#include "pump_until.hpp"

namespace zb::playfab {
namespace {

namespace fs = std::filesystem;

// Each test gets a new backend and one client whose clock is the `now` member, so retry waits pass
// in frames instead of real time. A test sends a call through `run`, which pumps frames until one
// of the two callbacks has fired and hands back a result and an error, of which the unused one
// stays empty. `guest` does the same for the sign-in that most other calls need first.
class PlayFabClient : public ::testing::Test {
  protected:
    void SetUp() override {
        server::BackendConfig config;
        config.titleId = "ZOLB";
        config.catalog = {{"PunchUnlock", 100}, {"MagnetDuration1", 10}, {"MagnetDuration2", 20}};
        config.secretKey = "SECRETKEYSECRETKEYSECRETKEYSECRETKEYSECRETKEY12345";
        backend = std::make_unique<server::Backend>(config, ":memory:");
        // The backend has to be started before `makeClient` below, which reads its URL into the
        // client's settings.
        ASSERT_GT(backend->start(), 0);
        client = makeClient("");
    }
    std::unique_ptr<Client> makeClient(const std::string& key) {
        // A reply may take 2000 ms and a call gets 3 attempts; the fault test relies on both.
        Settings s{"ZOLB", backend->url(), key, std::chrono::milliseconds(2000), 3, std::chrono::milliseconds(1)};
        auto c = std::make_unique<Client>(http, s);
        // The lambda reads the fixture's `now` at every call, so all clients made here share one
        // clock, and none may outlive the fixture.
        c->clock = [this] { return now; };
        return c;
    }
    // Runs frames until `done`, moving the retry clock on 100 ms a frame.
    template <class F>
    bool pumpUntil(F done, Client* c = nullptr) {
        // Null means the fixture's own client. Only the chosen client is polled, so a test that
        // calls through another one must pass it here too.
        c = c ? c : client.get();
        return test::pumpUntil(
            [&] {
                http.poll();
                c->poll();
                // A wait of 1000 ms before a retry is over after 10 frames.
                now += std::chrono::milliseconds(100);
            },
            done);
    }
    // Sends one call and waits for its answer.
    template <class Result, class Send>
    std::pair<std::optional<Result>, std::optional<PlayFabError>> run(Send send, Client* c = nullptr) {
        std::optional<Result> result;
        std::optional<PlayFabError> error;
        // The callbacks write into the locals above, which is why the frames are pumped before
        // this function returns.
        send([&](const Result& r) { result = r; }, [&](const PlayFabError& e) { error = e; });
        EXPECT_TRUE(pumpUntil([&] { return result || error; }, c));
        return {result, error};
    }
    LoginResult guest(const std::string& id, Client* c = nullptr) {
        c = c ? c : client.get();
        // The `true` asks for an account to be created if the id is unknown; with `false` an
        // unknown id is refused, as the account rules test shows.
        auto [r, e] = run<LoginResult>(
            [&](auto ok, auto fail) { c->LoginWithCustomID({id, true, {}}, ok, fail); }, c);
        EXPECT_TRUE(r) << (e ? e->GenerateErrorReport() : "");
        // On failure the caller gets an empty result, so the test goes on with the failure already
        // recorded.
        return r.value_or(LoginResult{});
    }

    // Members are destroyed in reverse order, so the client goes first and the HTTP client it was
    // built on goes last.
    HttpClient http;
    std::chrono::steady_clock::time_point now{};
    std::unique_ptr<server::Backend> backend;
    std::unique_ptr<Client> client;
};

TEST_F(PlayFabClient, AGuestSignsInSpendsBooksAndKeepsWhatItBought) {
    LoginResult first = guest("device-1");
    EXPECT_TRUE(first.NewlyCreated);
    EXPECT_TRUE(client->IsClientLoggedIn());
    EXPECT_EQ(client->PlayFabId(), first.PlayFabId);
    // The same id signs in to the account made above instead of creating a second one.
    EXPECT_FALSE(guest("device-1").NewlyCreated);

    auto [added, addError] = run<ModifyUserVirtualCurrencyResult>(
        [&](auto ok, auto fail) { client->AddUserVirtualCurrency({"BK", 150}, ok, fail); });
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Balance, 150);

    struct Purchase {
        const char* item;
        int price;
        const char* error;  // empty: bought
    };
    // The order matters, as the rows share one balance of 150: two refusals cost nothing, the
    // purchase leaves 50, and the last row fails because 50 is less than 100.
    const Purchase purchases[] = {{"PunchUnlock", 99, "WrongPrice"},
                                  {"NoSuchItem", 1, "ItemNotFound"},
                                  {"PunchUnlock", 100, ""},
                                  {"PunchUnlock", 100, "InsufficientFunds"}};
    for (const auto& p : purchases) {
        SCOPED_TRACE(p.item + std::string(" at ") + std::to_string(p.price));
        auto [r, e] = run<PurchaseItemResult>(
            [&](auto ok, auto fail) { client->PurchaseItem({p.item, p.price, "BK", ""}, ok, fail); });
        if (*p.error) {
            ASSERT_TRUE(e);
            EXPECT_EQ(e->Error, p.error);
        } else {
            ASSERT_TRUE(r);
            EXPECT_EQ(r->Items.at(0).ItemId, p.item);
        }
    }
    auto [inv, invError] =
        run<GetUserInventoryResult>([&](auto ok, auto fail) { client->GetUserInventory(ok, fail); });
    ASSERT_TRUE(inv);
    // One item and 50 books left show that the refused purchases neither granted nor charged
    // anything.
    ASSERT_EQ(inv->Inventory.size(), 1u);
    EXPECT_EQ(inv->VirtualCurrency["BK"], 50);
}

TEST_F(PlayFabClient, WithoutAKeyTheTitlesFunctionGrantsAndWithOneTheServerCallDoes) {
    // Both sign-ins go through the same client, so its session ends up as device-me. The other
    // account is kept as the receiver of the server grants below.
    LoginResult other = guest("device-other");
    guest("device-me");
    run<ModifyUserVirtualCurrencyResult>([&](auto ok, auto fail) { client->AddUserVirtualCurrency({"BK", 15}, ok, fail); });
    auto [ran, runError] = run<ExecuteCloudScriptResult>([&](auto ok, auto fail) {
        client->ExecuteCloudScript({"grantUpgrades", {{"ItemIds", {"MagnetDuration1", "MagnetDuration2"}}}}, ok, fail);
    });
    ASSERT_TRUE(ran) << runError->GenerateErrorReport();
    EXPECT_FALSE(ran->Error);
    EXPECT_EQ(ran->FunctionName, "grantUpgrades");
    EXPECT_EQ(ran->FunctionResult["ItemGrantResults"][0]["Result"], true);   // 10 of the 15 books
    EXPECT_EQ(ran->FunctionResult["ItemGrantResults"][1]["Result"], false);  // 20 > the 5 left
    // An unknown function is not a failed call: the reply arrives as a result that carries the
    // error inside it, so the two have to be checked separately.
    auto [unknown, unknownError] = run<ExecuteCloudScriptResult>(
        [&](auto ok, auto fail) { client->ExecuteCloudScript({"grantEverything", nullptr}, ok, fail); });
    ASSERT_TRUE(unknown);
    ASSERT_TRUE(unknown->Error);
    EXPECT_EQ(unknown->Error->Error, "CloudScriptNotFound");

    // The server call needs the title's key: refused without one or with a wrong one.
    auto grant = [&](Client& c) {
        // The receiver is named by id, so the keyed clients below never sign in; the key alone
        // decides.
        return run<GrantItemsToUserResult>(
            [&](auto ok, auto fail) { c.GrantItemsToUser({{"MagnetDuration1", "MagnetDuration2"}, other.PlayFabId}, ok, fail); },
            &c);
    };
    EXPECT_FALSE(client->HoldsSecretKey());
    // Without a key the error is NotConfigured, while a wrong key gives 1074, the code for not
    // being authenticated.
    EXPECT_EQ(grant(*client).second.value_or(PlayFabError{}).Error, "NotConfigured");
    auto keyed = makeClient(backend->config().secretKey);
    EXPECT_TRUE(keyed->HoldsSecretKey());
    auto [granted, grantError] = grant(*keyed);
    ASSERT_TRUE(granted);
    EXPECT_EQ(granted->ItemGrantResults.size(), 2u);
    auto wrong = makeClient("WRONGKEYWRONGKEYWRONGKEYWRONGKEYWRONGKEYWRONGKEY123");
    EXPECT_EQ(grant(*wrong).second.value_or(PlayFabError{}).ErrorCode, 1074);
}

TEST_F(PlayFabClient, AccountRulesAnswerWithTheServicesErrors) {
    auto email = [&](const std::string& address, const std::string& password) {
        return run<LoginResult>(
            [&](auto ok, auto fail) { client->LoginWithEmailAddress({address, password, {}}, ok, fail); });
    };
    // An unknown address is refused and no account is made, which lets the sign-in screen offer
    // registration.
    EXPECT_EQ(email("nobody@example.org", "secret1").second->Error, "AccountNotFound");
    // The name and password are added to the account that is signed in, so a guest session must
    // exist first.
    guest("device-2");
    struct Register {
        const char* user;
        const char* email;
        const char* password;
        int code;  // 0: registered
    };
    // The fourth row registers the address, and only that makes the fifth row a duplicate. The
    // rows before it must fail without taking the name or the address.
    const Register cases[] = {{"ab", "a@b.org", "secret1", 1007},
                              {"borvik", "not-an-address", "secret1", 1005},
                              {"borvik", "borvik@example.org", "short", 1008},
                              {"borvik", "borvik@example.org", "secret1", 0},
                              {"borvik2", "borvik@example.org", "secret1", 1011}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        auto [r, e] = run<AddUsernamePasswordResult>([&](auto ok, auto fail) {
            client->AddUsernamePassword({c.user, c.email, c.password}, ok, fail);
        });
        if (c.code) {
            ASSERT_TRUE(e);
            EXPECT_EQ(e->ErrorCode, c.code) << e->GenerateErrorReport();
        } else {
            EXPECT_TRUE(r);
        }
    }
    EXPECT_EQ(email("borvik@example.org", "wrong-password").second->ErrorCode, 1142);
    // The address was registered in lower case, so this shows that sign-in ignores its case.
    EXPECT_TRUE(email("BORVIK@example.org", "secret1").first);
    auto [r, e] = run<LoginResult>([&](auto ok, auto fail) { client->LoginWithCustomID({"unknown", false, {}}, ok, fail); });
    EXPECT_EQ(e.value_or(PlayFabError{}).ErrorCode, 1001);
}

TEST_F(PlayFabClient, LeaderboardsRankByValueAndPageFromAnyStart) {
    std::vector<std::unique_ptr<Client>> players;
    for (int i = 0; i < 7; ++i) {
        // Each player needs a client of their own, because a client holds one session.
        players.push_back(makeClient(""));
        guest("player-" + std::to_string(i), players.back().get());
        if (i % 2 == 0)
            run<UpdateUserTitleDisplayNameResult>([&](auto ok, auto fail) {
                players.back()->UpdateUserTitleDisplayName({"Player " + std::to_string(i)}, ok, fail);
            }, players.back().get());
        // Player i scores i * 10, so the ranking is the reverse of the order of creation, from 60
        // down to 0.
        run<EmptyResult>([&](auto ok, auto fail) {
            players.back()->UpdatePlayerStatistics({{{"TotalPoints", i * 10}}}, ok, fail);
        }, players.back().get());
    }
    auto page = [&](int start, int count) {
        return run<GetLeaderboardResult>([&](auto ok, auto fail) {
            players[0]->GetLeaderboard({"TotalPoints", start, count}, ok, fail);
        }, players[0].get()).first.value_or(GetLeaderboardResult{});
    };
    auto top = page(0, 10);
    ASSERT_EQ(top.Leaderboard.size(), 7u);
    EXPECT_EQ(top.Leaderboard[0].StatValue, 60);
    EXPECT_EQ(top.Leaderboard[0].DisplayName, "Player 6");
    EXPECT_EQ(top.Leaderboard[1].DisplayName, "");  // no name: the screen shows the id
    // Positions count from 0, so the last of seven players is at 6.
    EXPECT_EQ(top.Leaderboard[6].Position, 6);
    // Starting at 5 leaves positions 5 and 6, so two rows come back although five were asked for.
    auto tail = page(5, 5);
    ASSERT_EQ(tail.Leaderboard.size(), 2u);
    EXPECT_EQ(tail.Leaderboard[0].Position, 5);
    EXPECT_TRUE(page(7, 5).Leaderboard.empty());
    // Player 0 already holds "Player 0", so a name that differs only in case counts as taken.
    auto taken = run<UpdateUserTitleDisplayNameResult>([&](auto ok, auto fail) {
        players[1]->UpdateUserTitleDisplayName({"player 0"}, ok, fail);
    }, players[1].get());
    EXPECT_EQ(taken.second.value_or(PlayFabError{}).ErrorCode, 1058);
}

TEST(PlayFabRetry, FollowsTheServicesAdvice) {
    using std::chrono::milliseconds;
    struct Case {
        int http, code, retryAfter, attempt;
        std::optional<milliseconds> delay;
    };
    // No value means no retry. A 429 waits the seconds the reply advises, or 1000 ms if it gives
    // none. The other retried cases start from the base delay and double it with each attempt:
    // 100, 200, then 400 ms.
    const Case cases[] = {
        {400, 1000, 0, 1, std::nullopt},       {400, 1001, 0, 1, std::nullopt},
        {401, 1074, 0, 1, std::nullopt},       {404, 0, 0, 1, std::nullopt},
        {413, 0, 0, 1, std::nullopt},          {0, 0, 0, 1, std::nullopt},  // no reply: maybe done
        {429, 1199, 3, 1, milliseconds(3000)}, {429, 1199, 0, 1, milliseconds(1000)},
        {503, 1123, 0, 1, milliseconds(100)},  {409, 1133, 0, 2, milliseconds(200)},
        {500, 0, 0, 3, milliseconds(400)},     {504, 0, 0, 1, milliseconds(100)},
    };
    for (const auto& c : cases) {
        PlayFabError e;
        e.HttpCode = c.http;
        e.ErrorCode = c.code;
        e.RetryAfterSeconds = c.retryAfter;
        EXPECT_EQ(retryDelay(e, c.attempt, milliseconds(100)), c.delay) << c.http << " " << c.code;
    }
}

TEST_F(PlayFabClient, FaultsEndInAnErrorReportAndNothingWaits) {
    // The sign-in comes before the faults are set, as they would hit it too and the inventory call
    // needs a session.
    guest("device-3");
    struct Case {
        const char* name;
        server::Faults faults;
        const char* error;
        int attempts;  // calls the backend saw
    };
    // The last row delays the reply by 3000 ms, beyond the client's 2000 ms, and ends in the same
    // error as a dropped connection.
    const Case cases[] = {
        {"500", {0, false, 500, false, false}, "ServiceUnavailable", 3},
        {"429", {0, false, 429, false, false}, "APIClientRequestRateLimitExceeded", 3},
        {"garbage", {0, false, 0, true, false}, "InvalidReply", 1},
        {"5 MB reply", {0, false, 0, false, true}, "InvalidReply", 1},
        {"dropped", {0, true, 0, false, false}, "ConnectionError", 1},
        {"slower than the time-out", {3000, false, 0, false, false}, "ConnectionError", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->setFaults(c.faults);
        auto [r, e] = run<GetUserInventoryResult>([&](auto ok, auto fail) { client->GetUserInventory(ok, fail); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Error, c.error) << e->GenerateErrorReport();
        // A call that ended in an error must leave the queue, or it would still be pending when
        // the next case starts.
        EXPECT_EQ(client->pending(), 0u);
    }
    backend->setFaults({});
    // The session outlives the faults: the same client succeeds again without a new sign-in.
    EXPECT_TRUE(run<GetUserInventoryResult>([&](auto ok, auto fail) { client->GetUserInventory(ok, fail); }).first);
}

TEST_F(PlayFabClient, AReplyForAScreenThatIsGoneIsDropped) {
    auto owner = std::make_shared<int>(0);
    bool called = false;
    client->LoginWithCustomID({"device-4", true, {}}, [&](const LoginResult&) { called = true; },
                              [&](const PlayFabError&) { called = true; }, LifeToken(owner));
    // The owner goes before the first frame is pumped, so the reply finds its life token expired.
    owner.reset();
    // `run` would wait for a callback that never comes, so this waits for the client to have
    // nothing pending.
    pumpUntil([&] { return client->pending() == 0; });
    EXPECT_FALSE(called);
}

TEST_F(PlayFabClient, CallsNeedASessionAndATitle) {
    // No guest has signed in here, so the call is refused for want of a session.
    auto [r, e] = run<GetUserInventoryResult>([&](auto ok, auto fail) { client->GetUserInventory(ok, fail); });
    EXPECT_EQ(e.value_or(PlayFabError{}).ErrorCode, 1074);
    // Default settings name no title, so even a sign-in, which needs no session, ends in an error.
    Client unconfigured(http, Settings{});
    auto [r2, e2] = run<LoginResult>(
        [&](auto ok, auto fail) { unconfigured.LoginWithCustomID({"x", true, {}}, ok, fail); }, &unconfigured);
    EXPECT_EQ(e2.value_or(PlayFabError{}).Error, "NotConfigured");
}

}  // namespace
}  // namespace zb::playfab
