// The title's economy on the backend program with the shipped catalogue: purchases only at the
// catalogue's price, grants without a key only of what the account pays for, statistics only
// within what a run reaches, and a malformed request is the service's 400, never a 500.
#include <gtest/gtest.h>

#include <fstream>

#include "title_server.hpp"

namespace zb {
namespace {

using nlohmann::json;

// The same text goes into the title's settings in `shippedTitle` and into the `X-SecretKey` header
// in `title`. The two must match, since a call under `/Server/` with another key is answered 401.
const char* const kKey = "TESTKEYTESTKEYTESTKEYTESTKEYTESTKEYTESTKEYTESTKE12";

// Reads the catalogue from the source tree, so the prices written out in the tests below must
// follow `title.json`. If the file can't be opened, the parse throws on the empty stream. Only the
// key and the title data are replaced, to give the tests known values.
json shippedTitle() {
    std::ifstream in(std::string(ZOLBAR_SOURCE_DIR) + "/assets/online/title.json");
    json title = json::parse(in);
    title["secretKey"] = kKey;
    title["titleData"] = {{"motd", "Shalom"}, {"season", "1"}};
    return title;
}

// GoogleTest builds a new fixture for each test, so each has its own `TitleServer`, and the exact
// balances expected below start from a player this test signed in. `client` sends a player's
// ticket and `title` the secret key; both hand back the whole reply, so refusals can be checked as
// well as successes.
class EconomyServer : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so no test makes calls to a server
    // without an address.
    void SetUp() override { ASSERT_FALSE(server.url().empty()); }
    // A new player signed in: their ticket and id.
    std::pair<std::string, std::string> player(const std::string& id) {
        auto r = server.call("/Client/LoginWithCustomID",
                             json{{"TitleId", "ZOLB"}, {"CustomId", id}, {"CreateAccount", true}});
        // If the sign-in failed, these members are null and their conversion to a string throws,
        // which ends the test here instead of letting it go on with an empty ticket.
        return {r.body["data"]["SessionTicket"], r.body["data"]["PlayFabId"]};
    }
    test::TitleServer::Reply client(const std::string& call, const json& body,
                                      const std::string& ticket) {
        return server.call("/Client/" + call, body, {{"X-Authorization", ticket}});
    }
    test::TitleServer::Reply title(const std::string& call, const json& body) {
        return server.call("/Server/" + call, body, {{"X-SecretKey", kKey}});
    }
    // `ASSERT_EQ` returns only from this helper: a refused credit is recorded as a failure, but
    // the calling test goes on with the balance it had.
    void give(const std::string& playFabId, int books) {
        ASSERT_EQ(title("AddUserVirtualCurrency",
                        {{"PlayFabId", playFabId}, {"VirtualCurrency", "BK"}, {"Amount", books}})
                      .status,
                  200);
    }
    // Reads with the title's key, so a test can check what a player holds without that player's
    // ticket.
    json inventory(const std::string& playFabId) {
        return title("GetUserInventory", {{"PlayFabId", playFabId}}).body["data"];
    }
    // Sorted, so the order the server lists items in doesn't matter; expected lists must be
    // written in sorted order too. Duplicates are kept, so an item handed out twice would show.
    static std::vector<std::string> ids(const json& inventory) {
        std::vector<std::string> out;
        for (const auto& i : inventory["Inventory"]) out.push_back(i["ItemId"]);
        std::sort(out.begin(), out.end());
        return out;
    }

    test::TitleServer server{shippedTitle()};
};

TEST_F(EconomyServer, APurchaseIsMadeAtTheCataloguesPriceOnly) {
    auto [ticket, id] = player("buyer");
    give(id, 2000);
    struct Case {
        const char* item;
        int price;
        int http;
        const char* error;  // empty: bought
    };
    // The cases share one balance and their order counts. The wrong prices lie on both sides of
    // 500 and leave the 2000 alone; the purchase at 500 leaves 1500, so 3000 is the right price
    // but too much, and 750 can still be paid.
    const Case cases[] = {
        {"PunchUnlock", 0, 400, "WrongPrice"},   {"PunchUnlock", 499, 400, "WrongPrice"},
        {"PunchUnlock", 501, 400, "WrongPrice"}, {"MessiahDuration3", 0, 400, "WrongPrice"},
        {"PunchUnlock", 500, 200, ""},           {"TotalLives3", 3000, 400, "InsufficientFunds"},
        {"MessiahDuration3", 750, 200, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " at " + std::to_string(c.price));
        auto r =
            client("PurchaseItem",
                   {{"ItemId", c.item}, {"Price", c.price}, {"VirtualCurrency", "BK"}}, ticket);
        EXPECT_EQ(r.status, c.http);
        if (*c.error) {
            EXPECT_EQ(r.body["error"], c.error);
            EXPECT_EQ(r.body["code"], c.http);
        }
    }
    // The total also proves the refusals cost nothing: only the two purchases that went through
    // may have changed the balance, to 750, or the inventory.
    json after = inventory(id);
    EXPECT_EQ(after["VirtualCurrency"]["BK"], 2000 - 500 - 750);
    EXPECT_EQ(ids(after), (std::vector<std::string>{"MessiahDuration3", "PunchUnlock"}));
}

TEST_F(EconomyServer, AGrantWithoutAKeyIsOnlyOfWhatTheAccountPaysFor) {
    auto [ticket, id] = player("granted");
    // No books: nothing is granted.
    auto r = server.call("/Relay/GrantItemsToUser",
                         json{{"PlayFabId", id}, {"ItemIds", {"PunchUnlock", "MegaPunchUnlock"}}},
                         {{"X-Authorization", ticket}});
    ASSERT_EQ(r.status, 200);
    // The call as a whole succeeds even when nothing is granted; the refusal stands in each item's
    // `Result`. The loop would pass on an empty list, so the inventory is checked as well.
    for (const auto& g : r.body["data"]["ItemGrantResults"]) EXPECT_FALSE(g["Result"]) << g;
    EXPECT_TRUE(ids(inventory(id)).empty());

    // Enough for the first item but not for both: 600 - 500 leaves 100. One request is thus
    // granted in part, and the unpaid item must neither undo the first nor take books.
    give(id, 600);
    r = server.call("/Relay/GrantItemsToUser",
                    json{{"PlayFabId", id}, {"ItemIds", {"PunchUnlock", "MegaPunchUnlock"}}},
                    {{"X-Authorization", ticket}});
    ASSERT_EQ(r.status, 200);
    EXPECT_TRUE(r.body["data"]["ItemGrantResults"][0]["Result"]) << r.body;
    EXPECT_FALSE(r.body["data"]["ItemGrantResults"][1]["Result"]);  // 750 > the 100 left
    json after = inventory(id);
    EXPECT_EQ(ids(after), std::vector<std::string>{"PunchUnlock"});
    EXPECT_EQ(after["VirtualCurrency"]["BK"], 100);

    // Only ever to the caller.
    auto [otherTicket, other] = player("someone-else");
    (void)otherTicket;
    // The item list is empty so that price and balance can play no part: the ticket is valid, and
    // the 401 comes from naming another player's id.
    EXPECT_EQ(
        server
            .call("/Relay/GrantItemsToUser", json{{"PlayFabId", other}, {"ItemIds", json::array()}},
                  {{"X-Authorization", ticket}})
            .status,
        401);
}

TEST_F(EconomyServer, AClientPostsOnlyTheGamesStatisticsWithinWhatARunReaches) {
    auto [ticket, id] = player("runner");
    struct Case {
        const char* name;
        json value;
        int http;
    };
    // 0 and 10000000 are the ends of the accepted range, and -1 and 10000001 the first values
    // outside it. The 10 sent for `high_score` and `total_score` lies within that range, so there
    // the name is what is refused. 4294967296.0 is 2^32: cut to 32 bits it would become 0 and
    // pass.
    const Case cases[] = {{"best_time", 12345, 200},    {"best_time", 0, 200},
                          {"best_time", 10000000, 200}, {"best_time", -1, 400},
                          {"best_time", 10000001, 400}, {"best_time", 2147483647, 400},
                          {"TotalPoints", 0, 200},      {"high_score", 10, 400},
                          {"total_score", 10, 400},     {"best_time", 4294967296.0, 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.value.dump());
        // The innermost braces make one object and the pair around them an array, so `Statistics`
        // is a list with a single entry.
        auto r =
            client("UpdatePlayerStatistics",
                   {{"Statistics", {{{"StatisticName", c.name}, {"Value", c.value}}}}}, ticket);
        EXPECT_EQ(r.status, c.http);
        if (c.http == 400) {
            EXPECT_EQ(r.body["error"], "InvalidParams");
        }
    }
    // Two entries, because the refused names must leave nothing behind. `TotalPoints` comes first
    // although `best_time` was posted earlier, so the expected order is not that of posting.
    auto stats = client("GetPlayerStatistics", json::object(), ticket).body["data"]["Statistics"];
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[0]["StatisticName"], "TotalPoints");
    // The last value accepted for `best_time`; the larger ones refused after it must not have
    // replaced it.
    EXPECT_EQ(stats[1]["Value"], 10000000);
    // The title's own tools set any statistic.
    EXPECT_EQ(title("UpdatePlayerStatistics",
                    {{"PlayFabId", id},
                     {"Statistics", {{{"StatisticName", "high_score"}, {"Value", 2000000000}}}}})
                  .status,
              200);
}

TEST_F(EconomyServer, AWrongTypedMemberIsABadRequestInTheServicesFormat) {
    auto [ticket, id] = player("typed");
    struct Case {
        const char* path;
        json body;
    };
    // Each body has a member of the wrong type, at the top level or nested. The price 500.5 is a
    // number but not a whole one: cut to an integer it would be 500, the true price, and the
    // purchase would go through.
    const Case cases[] = {
        {"/Client/LoginWithCustomID",
         {{"TitleId", "ZOLB"},
          {"CustomId", "typed"},
          {"InfoRequestParameters", {{"GetUserAccountInfo", "yes"}}}}},
        {"/Client/LoginWithCustomID",
         {{"TitleId", "ZOLB"}, {"CustomId", "typed"}, {"InfoRequestParameters", "all"}}},
        {"/Client/LoginWithCustomID",
         {{"TitleId", "ZOLB"}, {"CustomId", "typed"}, {"CreateAccount", "true"}}},
        {"/Client/PurchaseItem",
         {{"ItemId", "PunchUnlock"}, {"Price", "500"}, {"VirtualCurrency", "BK"}}},
        {"/Client/PurchaseItem",
         {{"ItemId", "PunchUnlock"}, {"Price", 500.5}, {"VirtualCurrency", "BK"}}},
        {"/Client/UpdatePlayerStatistics",
         {{"Statistics", {{{"StatisticName", "best_time"}, {"Value", "5"}}}}}},
        {"/Client/UpdatePlayerStatistics", {{"Statistics", {"best_time"}}}},
        {"/Client/GetPlayerStatistics", {{"StatisticNames", "best_time"}}},
        {"/Client/GetUserData", {{"Keys", "current_level"}}},
        {"/Client/UpdateUserData", {{"KeysToRemove", "current_level"}}},
        {"/Client/UpdateUserData", {{"Data", {{"current_level", 7}}}}},
        {"/Client/GetLeaderboard", {{"StatisticName", "best_time"}, {"MaxResultsCount", "7"}}},
        {"/Client/UpdateUserTitleDisplayName", {{"DisplayName", {"Borvik"}}}},
        {"/Client/ExecuteCloudScript", {{"FunctionName", 5}}},
        {"/Client/GetPlayerProfile", {{"ProfileConstraints", "all"}}},
        {"/Client/GetTitleData", {{"Keys", {1, 2}}}},
        {"/Server/GetUserInventory", {{"PlayFabId", 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.body.dump());
        // The character after the leading slash tells `/Server/` from `/Client/`. Each call gets
        // the credential its side expects, so a 401 can't hide the answer about the types.
        auto r = c.path[1] == 'S' ? server.call(c.path, c.body, {{"X-SecretKey", kKey}})
                                  : server.call(c.path, c.body, {{"X-Authorization", ticket}});
        EXPECT_EQ(r.status, 400);
        EXPECT_EQ(r.body["code"], 400);
        EXPECT_EQ(r.body["status"], "BadRequest");
        EXPECT_EQ(r.body["error"], "InvalidParams");
        EXPECT_EQ(r.body["errorCode"], 1000);
        // The JSON library's own exception texts contain "json", so finding it would mean that an
        // internal message had reached the caller.
        EXPECT_EQ(r.body["errorMessage"].get<std::string>().find("json"), std::string::npos)
            << r.body;
    }
}

TEST_F(EconomyServer, ADisplayNameIsMeasuredInCharactersAndHoldsNoControls) {
    auto [ticket, id] = player("named");
    std::string e13, e26;
    // Each é is one character in two bytes. `e13` is therefore 26 bytes long and accepted, while
    // `e26` has 26 characters and is refused: a limit counted in bytes could not give both answers
    // this way.
    for (int i = 0; i < 13; ++i) e13 += "\xC3\xA9";  // é
    e26 = e13 + e13;
    struct Case {
        std::string name;
        int http;
    };
    // Three characters pass and two don't. The names with a control character are otherwise of an
    // accepted length, so that character alone is the cause. NEL takes two bytes in UTF-8, so a
    // check of single bytes below 0x20 would miss it.
    const Case cases[] = {{e13, 200},
                          {"\xE5\x90\x8D\xE5\x89\x8D\xE3\x81\xA7", 200},  // 3 characters, 9 bytes
                          {e26, 400},
                          {"ab", 400},
                          {"Bor\x07vik", 400},
                          {"Borvik\n", 400},
                          {"Bor\x7Fvik", 400},
                          {"Bor\xC2\x85vik", 400}};  // DEL, NEL
    for (const auto& c : cases) {
        // `dump` escapes the bell and the newline, which keeps the trace on one readable line.
        SCOPED_TRACE(json(c.name).dump());
        auto r = client("UpdateUserTitleDisplayName", {{"DisplayName", c.name}}, ticket);
        EXPECT_EQ(r.status, c.http) << r.body;
        if (c.http == 200) {
            EXPECT_EQ(r.body["data"]["DisplayName"], c.name);
        }
    }
}

TEST_F(EconomyServer, TheTitlesToolsAndTheGamesReadsAnswerInTheServicesShapes) {
    auto [ticket, id] = player("tools");
    auto added = title("AddUserVirtualCurrency",
                       {{"PlayFabId", id}, {"VirtualCurrency", "BK"}, {"Amount", 300}});
    // Comparing the whole object also fails on a member too many, not just on a wrong value.
    EXPECT_EQ(added.body["data"], (json{{"PlayFabId", id},
                                        {"VirtualCurrency", "BK"},
                                        {"BalanceChange", 300},
                                        {"Balance", 300}}));
    // `Amount` is sent as a positive number in both directions; the reply's `BalanceChange`
    // carries the sign. 300 - 120 leaves 180.
    auto taken = title("SubtractUserVirtualCurrency",
                       {{"PlayFabId", id}, {"VirtualCurrency", "BK"}, {"Amount", 120}});
    EXPECT_EQ(taken.body["data"], (json{{"PlayFabId", id},
                                        {"VirtualCurrency", "BK"},
                                        {"BalanceChange", -120},
                                        {"Balance", 180}}));
    // One more than the balance of 180. The inventory read below still expects 180, so the refusal
    // must take nothing.
    EXPECT_EQ(title("SubtractUserVirtualCurrency",
                    {{"PlayFabId", id}, {"VirtualCurrency", "BK"}, {"Amount", 181}})
                  .body["error"],
              "InsufficientFunds");
    EXPECT_EQ(title("GetUserInventory", {{"PlayFabId", "NOBODY"}}).body["error"],
              "AccountNotFound");
    EXPECT_EQ(
        server.call("/Server/GetUserInventory", json{{"PlayFabId", id}}, {{"X-SecretKey", "WRONG"}})
            .status,
        401);
    json inv = inventory(id);
    EXPECT_EQ(inv["PlayFabId"], id);
    EXPECT_EQ(inv["VirtualCurrency"]["BK"], 180);

    ASSERT_EQ(title("UpdatePlayerStatistics",
                    {{"PlayFabId", id},
                     {"Statistics", {{{"StatisticName", "best_time"}, {"Value", 77}}}}})
                  .status,
              200);
    // `auto` copies the data out of the temporary reply; a reference would dangle after this
    // statement.
    auto stats = title("GetPlayerStatistics", {{"PlayFabId", id}}).body["data"];
    EXPECT_EQ(stats["PlayFabId"], id);
    EXPECT_EQ(stats["Statistics"][0]["Value"], 77);
    auto board = title("GetLeaderboard", {{"StatisticName", "best_time"}, {"MaxResultsCount", 5}})
                     .body["data"];
    EXPECT_EQ(board["Leaderboard"][0]["PlayFabId"], id);
    // Positions count from 0, so the leader is not at 1.
    EXPECT_EQ(board["Leaderboard"][0]["Position"], 0);

    // The catalogue as the game reads it: every upgrade at the store's price.
    auto catalog = client("GetCatalogItems", json::object(), ticket).body["data"]["Catalog"];
    // The loop below looks only at the items returned, so without this count a missing upgrade
    // would go unnoticed.
    ASSERT_EQ(catalog.size(), shippedTitle()["catalog"].size());
    for (const auto& item : catalog)
        EXPECT_EQ(item["VirtualCurrencyPrices"]["BK"],
                  shippedTitle()["catalog"][item["ItemId"].get<std::string>()]);
    // A key that doesn't exist is left out, not returned as null, and `season`, which is set but
    // not asked for, is left out too.
    EXPECT_EQ(client("GetTitleData", {{"Keys", {"motd", "none"}}}, ticket).body["data"],
              (json{{"Data", {{"motd", "Shalom"}}}}));

    ASSERT_EQ(client("UpdateUserTitleDisplayName", {{"DisplayName", "Borvik"}}, ticket).status,
              200);
    auto [otherTicket, other] = player("looking");
    // Asked with the second player's ticket: the profile must be that of the id in the body, not
    // the caller's.
    auto profile =
        client("GetPlayerProfile",
               {{"PlayFabId", id},
                {"ProfileConstraints", {{"ShowDisplayName", true}, {"ShowStatistics", true}}}},
               otherTicket)
            .body["data"]["PlayerProfile"];
    EXPECT_EQ(profile["PlayerId"], id);
    EXPECT_EQ(profile["TitleId"], "ZOLB");
    EXPECT_EQ(profile["DisplayName"], "Borvik");
    // Inside a profile a statistic is labelled `Name`, where the statistics calls use
    // `StatisticName`, and it carries a `Version`.
    EXPECT_EQ(profile["Statistics"][0],
              (json{{"Name", "best_time"}, {"Value", 77}, {"Version", 0}}));
    // Without a `PlayFabId` the call falls back to the player the ticket belongs to.
    EXPECT_EQ(client("GetPlayerProfile", json::object(), ticket)
                  .body["data"]["PlayerProfile"]["PlayerId"],
              id);
}

}  // namespace
}  // namespace zb
