// StoreData's reconciliation with the account on our backend: each value towards the larger side.
#include <gtest/gtest.h>

#include <thread>

#include "backend.hpp"
#include "data/level_progress.hpp"
#include "data/store_data.hpp"
#include "fixtures/frame/frame_world.hpp"
#include "platform/playfab_client.hpp"
#include "pump_until.hpp"

namespace zb {
namespace {

using nlohmann::json;

// Runs StoreData against an in-memory backend in the same process, with a client signed in as
// "device". Tests set the device side through store and world.prefs and the account side through
// account(), call sync(), then read both sides back. Waiting means running frames through
// pumpUntil().
class StoreSync : public ::testing::Test {
  protected:
    void SetUp() override {
        server::BackendConfig config;
        config.secretKey = "K";
        config.catalog = {{"MagnetDuration1", 250}, {"MagnetDuration2", 500}, {"MagnetDuration3", 750},
                          {"MagnetDuration4", 1000}, {"MagnetDuration5", 1500}, {"TotalLives2", 1500},
                          {"TotalLives3", 3000}, {"PunchUnlock", 500}};
        backend = std::make_unique<server::Backend>(config, ":memory:");
        ASSERT_GT(backend->start(), 0);
        client = playfab::installPlayFab(*world.engine, {"ZOLB", backend->url(), "", std::chrono::milliseconds(2000)});
        client->LoginWithCustomID({"device", true, {}}, nullptr, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return client->IsClientLoggedIn(); }));
        store = &world.engine->CreateObject("Store").attach<StoreData>();
    }
    template <class F>
    bool pumpUntil(F done) {
        return test::pumpUntil([&] { world.frame(); }, done);
    }
    // Sets up the account side directly on the backend.
    void account(const std::string& call, const json& body) {
        std::map<std::string, std::string> headers = {{"X-SecretKey", "K"}};
        json b = body;
        // rfind at position 0 is a starts-with test. Server calls carry the title's key and name
        // the player in the body; the others swap that header for a session ticket.
        if (call.rfind("Server/", 0) == 0) b["PlayFabId"] = client->PlayFabId();
        else headers = {{"X-Authorization", ticket()}};
        ASSERT_EQ(backend->call("/" + call, "application/json", headers, b.dump(), "t").http, 200) << call;
    }
    std::string ticket() {
        auto r = backend->call("/Client/LoginWithCustomID", "application/json", {},
                               json{{"TitleId", "ZOLB"}, {"CustomId", "device"}}.dump(), "t");
        return r.body["data"]["SessionTicket"];
    }
    std::vector<std::string> accountItems() {
        auto r = backend->call("/Client/GetUserInventory", "application/json", {{"X-Authorization", ticket()}}, "{}", "t");
        std::vector<std::string> ids;
        for (const auto& i : r.body["data"]["Inventory"]) ids.push_back(i["ItemId"]);
        // Sorted, so expectations need not know the inventory's order. Duplicates stay, so an item
        // granted twice would show.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    json accountData(const char* member) {
        auto r = backend->call(std::string("/Client/") + member, "application/json", {{"X-Authorization", ticket()}},
                               "{}", "t");
        return r.body["data"];
    }
    // Runs one sync to its end: the callback must come exactly once, with isSyncingPlayFab already
    // down. The failed-read test goes through here too, so a failed sync has to finish the same
    // way.
    void sync() {
        int calls = 0;
        store->syncGameDataWithPlayFab([&] { ++calls; });
        ASSERT_TRUE(pumpUntil([&] { return calls > 0; }));
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(store->isSyncingPlayFab);
        world.run(0.2f);  // the side reads may land after the end
    }

    test::FrameWorld world;
    std::unique_ptr<server::Backend> backend;
    std::shared_ptr<playfab::Client> client;
    StoreData* store = nullptr;
};

TEST_F(StoreSync, UpgradesMeetAtTheHigherLevelOnBothSides) {
    store->MagnetDuration(3);
    store->TotalLives(3);
    account("Server/GrantItemsToUser", {{"ItemIds", {"MagnetDuration1", "MagnetDuration5", "PunchUnlock"}}});
    // What the account lacks is paid for from its books: magnet 2-4 and the two lives.
    account("Server/AddUserVirtualCurrency", {{"VirtualCurrency", "BK"}, {"Amount", 500 + 750 + 1000 + 1500 + 3000 + 7}});
    sync();
    // The books added come to 6757. Magnet 2-4 cost 2250 and the lives 4500, so 6750 is spent and
    // 7 left; a wrong purchase would show here.
    EXPECT_EQ(accountData("GetUserInventory")["VirtualCurrency"]["BK"], 7);
    EXPECT_EQ(store->MagnetDuration(), 5);
    EXPECT_TRUE(store->PunchUnlock());
    EXPECT_EQ(accountItems(), (std::vector<std::string>{"MagnetDuration1", "MagnetDuration2", "MagnetDuration3",
                                                        "MagnetDuration4", "MagnetDuration5", "PunchUnlock",
                                                        "TotalLives2", "TotalLives3"}));
    // Saved on the device at once.
    EXPECT_NE(world.prefs->readString("StoreData").find(R"("MagnetDuration": "5")"), std::string::npos);
}

TEST_F(StoreSync, BooksMeetAtTheLargerBalance) {
    struct Case {
        int device, account, deviceAfter, accountAfter;
    };
    for (const Case& c : {Case{120, 200, 200, 200}, Case{300, 200, 300, 300}}) {
        SCOPED_TRACE(c.device);
        world.prefs->writeInt(progress::kTotalBooks, c.device);
        int have = accountData("GetUserInventory")["VirtualCurrency"]["BK"];
        // Tops up by the difference, never down. The cases share one account: the second finds the
        // 200 books the first left, adds none, and the sync itself has to bring the missing 100.
        if (c.account > have) account("Client/AddUserVirtualCurrency", {{"VirtualCurrency", "BK"}, {"Amount", c.account - have}});
        sync();
        EXPECT_EQ(world.prefs->readInt(progress::kTotalBooks), c.deviceAfter);
        EXPECT_EQ(accountData("GetUserInventory")["VirtualCurrency"]["BK"], c.accountAfter);
    }
}

// Besides both directions, this covers odd account values: text that is no number changes neither
// side, 99 unlocks 30 levels on the device and stays 99, and a missing value is filled from the
// device.
TEST_F(StoreSync, StoryProgressMeetsAtTheFurtherLevel) {
    struct Case {
        const char* account;
        int deviceLevels;
        int deviceAfter;
        const char* accountAfter;
    };
    // nullptr: an account that has never held the value.
    const Case cases[] = {{"7", 4, 7, "7"},          {"3", 4, 4, "4"},  {"seven", 4, 4, "seven"},
                          {"99", 2, 30, "99"}, {nullptr, 4, 4, "4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account ? c.account : "none");
        // Without this the second case would begin with the 7 levels unlocked by the first, not
        // with 4.
        world.prefs->eraseAll();
        for (int l = 1; l <= c.deviceLevels; ++l) world.prefs->writeInt(progress::LevelKey(l), 1);
        if (c.account) account("Client/UpdateUserData", {{"Data", {{"current_level", c.account}}}});
        else account("Client/UpdateUserData", {{"KeysToRemove", {"current_level"}}});
        sync();
        auto unlocked = [] {
            int n = 0;
            while (n < 30 && progress::LevelUnlocked(n + 1)) ++n;
            return n;
        };
        // While the key is missing, the chained [] gives a json null, which equals no string, so
        // the wait below goes on.
        auto accountLevel = [&] { return accountData("GetUserData")["Data"]["current_level"]["Value"]; };
        // The story read answers beside the sync, and a write back to the account is not
        // waited for: wait for the state this case expects before the next case begins.
        pumpUntil([&] { return unlocked() == c.deviceAfter && accountLevel() == c.accountAfter; });
        EXPECT_EQ(unlocked(), c.deviceAfter);
        EXPECT_EQ(accountLevel(), c.accountAfter);
    }
}

TEST_F(StoreSync, ASecondStartAnswersAtOnceAndAnEmptyGrantIsStillSent) {
    int first = 0, second = 0;
    store->syncGameDataWithPlayFab([&] { ++first; });
    // No frame has run since the first start, so that sync is still under way. This one must call
    // back before it returns.
    store->syncGameDataWithPlayFab([&] { ++second; });
    EXPECT_EQ(second, 1);
    ASSERT_TRUE(pumpUntil([&] { return first > 0; }));
    // One call in total: the first sync sent its grant with nothing to give, and the second start
    // sent none.
    EXPECT_EQ(backend->callCount("Client/ExecuteCloudScript"), 1);
    EXPECT_TRUE(accountItems().empty());
}

TEST_F(StoreSync, AProgramHoldingTheTitlesKeyGrantsWithTheServerCall) {
    // Same title and backend, now with the secretKey from SetUp; the two call counts below show
    // the grant taking the other route.
    client->setSettings({"ZOLB", backend->url(), "K", std::chrono::milliseconds(2000)});
    store->TotalLives(2);
    sync();
    EXPECT_EQ(backend->callCount("Server/GrantItemsToUser"), 1);
    EXPECT_EQ(backend->callCount("Client/ExecuteCloudScript"), 0);
    EXPECT_EQ(accountItems(), std::vector<std::string>{"TotalLives2"});  // the title's own grant asks no books
}

TEST_F(StoreSync, AFailedReadChangesNothingOnTheDevice) {
    world.prefs->writeInt(progress::kTotalBooks, 10);
    store->MagnetDuration(2);
    // Set only now, so that SetUp's login has already gone through and the sync's own calls meet
    // the fault.
    backend->setFaults({0, false, 400, false, false});
    sync();
    EXPECT_EQ(world.prefs->readInt(progress::kTotalBooks), 10);
    EXPECT_EQ(store->MagnetDuration(), 2);
    // Setting MagnetDuration wrote nothing to the prefs by itself, and a failed sync must not save
    // either.
    EXPECT_FALSE(world.prefs->has("StoreData"));
}

TEST(StoreSyncSignedOut, AnswersAtOnce) {
    test::FrameWorld world;
    StoreData& s = world.engine->CreateObject("Store").attach<StoreData>();
    int calls = 0;
    // This test installs no client and runs no frame, so the callback has to come before the call
    // returns.
    s.syncGameDataWithPlayFab([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace zb
