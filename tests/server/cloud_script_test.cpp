// The title's cloud script (assets/online/cloud_script.js) and the backend decide alike: one
// table of cases runs on the backend program through Client/ExecuteCloudScript, and under node
// against a stand-in of the service's server object; the two must agree on what each run
// returned, granted and charged, and both must follow the grant's rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "title_server.hpp"

namespace zb {
namespace {

using nlohmann::json;

// The same value goes into the title as its secretKey and into the X-SecretKey header of the
// Server calls, so the two cannot drift apart.
const char* const kKey = "CLOUDKEYCLOUDKEYCLOUDKEYCLOUDKEYCLOUDKEYCLOUDKEY12";

// Both sides take their catalog from this file: the backend gets the whole title, node only the
// catalog. A changed price therefore reaches both, and the figures in the table have to follow it.
json shippedTitle() {
    std::ifstream in(std::string(ZOLBAR_SOURCE_DIR) + "/assets/online/title.json");
    return json::parse(in);
}

// A player's state before the call, the call itself, and what must hold after it. The order within
// granted does not matter, since the test sorts it together with owned before comparing.
struct Case {
    const char* name;
    std::vector<std::string> owned;
    int books;
    const char* currentLevel;  // nullptr: none
    const char* functionName;
    // A discarded value marks the missing parameter, because a JSON null would be a parameter that
    // is sent.
    json args;  // discarded: no parameter
    std::vector<std::string> granted;
    int booksAfter;
    const char* error;  // the run's Error, or empty
};

std::vector<Case> cases() {
    const json none(json::value_t::discarded);
    // One id repeated, so only the length of the list can be the reason for the error: a repeated
    // id in a short list is merely passed over, as the row with KickUnlock twice shows.
    json many = json::array();
    for (int i = 0; i < 65; ++i) many.push_back("PunchUnlock");
    // Goes through a vector so that ItemIds is an array even for one id or none. The rows for
    // malformed parameters write their JSON out by hand instead.
    auto ids = [](std::initializer_list<const char*> l) {
        return json{{"ItemIds", std::vector<std::string>(l.begin(), l.end())}};
    };
    // An id that cannot be granted is skipped and the run goes on. In the first row two upgrades
    // take 750 of the 1000 books, and the 250 left pay for neither of the other two. In the third,
    // MagnetDuration3 is passed over while level 2 is missing, then granted when it comes up again
    // after level 2, for 1250 books together. The endless mode is free from level 30 and "0030"
    // counts as 30, while 999 books do not buy it at level 29. A run that ends in an error leaves
    // books and items as they were.
    return {
        {"pays in the order asked while the books last",
         {},
         1000,
         nullptr,
         "grantUpgrades",
         ids({"PunchUnlock", "MagnetDuration1", "MagnetDuration2", "KickUnlock"}),
         {"MagnetDuration1", "PunchUnlock"},
         250,
         ""},
        {"the last book counts",
         {},
         750,
         nullptr,
         "grantUpgrades",
         ids({"MegaPunchUnlock"}),
         {"MegaPunchUnlock"},
         0,
         ""},
        {"a level needs the one below",
         {"MagnetDuration1"},
         5000,
         nullptr,
         "grantUpgrades",
         ids({"MagnetDuration3", "MagnetDuration2", "MagnetDuration3"}),
         {"MagnetDuration2", "MagnetDuration3"},
         3750,
         ""},
        {"the lives start at the second",
         {},
         5000,
         nullptr,
         "grantUpgrades",
         ids({"TotalLives3", "TotalLives2"}),
         {"TotalLives2"},
         3500,
         ""},
        {"the endless mode is free at the story's end",
         {},
         0,
         "30",
         "grantUpgrades",
         ids({"EndlessModeOpen"}),
         {"EndlessModeOpen"},
         0,
         ""},
        {"and with leading zeros",
         {},
         0,
         "0030",
         "grantUpgrades",
         ids({"EndlessModeOpen"}),
         {"EndlessModeOpen"},
         0,
         ""},
        {"but not before", {}, 999, "29", "grantUpgrades", ids({"EndlessModeOpen"}), {}, 999, ""},
        {"nor for a level that is no number",
         {},
         999,
         "30 levels",
         "grantUpgrades",
         ids({"EndlessModeOpen"}),
         {},
         999,
         ""},
        {"nothing twice and nothing unknown",
         {"PunchUnlock"},
         5000,
         nullptr,
         "grantUpgrades",
         ids({"PunchUnlock", "NoSuchItem", "KickUnlock", "KickUnlock"}),
         {"KickUnlock"},
         4250,
         ""},
        {"an empty list grants nothing", {}, 10, nullptr, "grantUpgrades", ids({}), {}, 10, ""},
        {"a list that is not one",
         {},
         5000,
         nullptr,
         "grantUpgrades",
         {{"ItemIds", "PunchUnlock"}},
         {},
         5000,
         "JavascriptException"},
        {"no parameter", {}, 5000, nullptr, "grantUpgrades", none, {}, 5000, "JavascriptException"},
        {"ids that are not text",
         {},
         5000,
         nullptr,
         "grantUpgrades",
         {{"ItemIds", {5}}},
         {},
         5000,
         "JavascriptException"},
        {"too many ids",
         {},
         5000,
         nullptr,
         "grantUpgrades",
         {{"ItemIds", many}},
         {},
         5000,
         "JavascriptException"},
        {"an unknown function",
         {},
         5000,
         nullptr,
         "grantEverything",
         ids({"PunchUnlock"}),
         {},
         5000,
         "CloudScriptNotFound"},
    };
}

// What one run decided, as both sides report it.
json outcome(const json& reply, std::vector<std::string> owned, int books) {
    // Sorts its own copy, since the two sides may list the same items in a different order.
    std::sort(owned.begin(), owned.end());
    json o = {{"owned", owned}, {"books", books}};
    // Copied only when present, so a result that one side gives and the other lacks shows up as a
    // difference.
    if (reply.contains("FunctionResult")) o["FunctionResult"] = reply["FunctionResult"];
    // Only the kind of error and its message are compared; whatever else a side reports about the
    // error is left out.
    if (reply.contains("Error"))
        o["Error"] = {{"Error", reply["Error"]["Error"]}, {"Message", reply["Error"]["Message"]}};
    return o;
}

// Runs the whole table on one server, in order, and returns one outcome for each case at the same
// index.
json onTheBackend(const std::vector<Case>& table) {
    json title = shippedTitle();
    title["secretKey"] = kKey;
    test::TitleServer server(title);
    EXPECT_FALSE(server.url().empty());
    const std::map<std::string, std::string> key = {{"X-SecretKey", kKey}};
    json out = json::array();
    int n = 0;
    for (const Case& c : table) {
        // The counter gives each case an account of its own, so no books or items carry over from
        // the row before.
        auto login = server.call("/Client/LoginWithCustomID",
                                 json{{"TitleId", "ZOLB"},
                                      {"CustomId", "cloud-" + std::to_string(n++)},
                                      {"CreateAccount", true}});
        const std::string id = login.body["data"]["PlayFabId"],
                          ticket = login.body["data"]["SessionTicket"];
        const std::map<std::string, std::string> session = {{"X-Authorization", ticket}};
        // Adds to what the account already has, so the books of a row are the balance only as long
        // as a new account opens with none.
        server.call("/Server/AddUserVirtualCurrency",
                    json{{"PlayFabId", id}, {"VirtualCurrency", "BK"}, {"Amount", c.books}}, key);
        server.call("/Server/GrantItemsToUser", json{{"PlayFabId", id}, {"ItemIds", c.owned}}, key);
        // Without a level the entry is not written at all, which is a different state from an
        // empty one. It is the player's own data, so it goes in with the session ticket and not
        // with the key.
        if (c.currentLevel)
            server.call("/Client/UpdateUserData",
                        json{{"Data", {{"current_level", c.currentLevel}}}}, session);
        json request = {{"FunctionName", c.functionName}, {"GeneratePlayStreamEvent", false}};
        // A discarded value cannot be written as valid JSON, so the field has to be left out.
        if (!c.args.is_discarded()) request["FunctionParameter"] = c.args;
        auto run = server.call("/Client/ExecuteCloudScript", request, session);
        // A script that fails still answers 200; its failure is in the Error of the data.
        EXPECT_EQ(run.status, 200) << c.name << ": " << run.body;
        EXPECT_EQ(run.body["data"]["FunctionName"], c.functionName);
        // Read back from the server instead of taken from the script's reply, so the comparison
        // covers what was really stored and charged.
        auto inventory =
            server.call("/Server/GetUserInventory", json{{"PlayFabId", id}}, key).body["data"];
        std::vector<std::string> owned;
        for (const auto& i : inventory["Inventory"]) owned.push_back(i["ItemId"]);
        out.push_back(outcome(run.body["data"], owned, inventory["VirtualCurrency"]["BK"]));
    }
    return out;
}

// Hands the whole table to a single node process through a file and reads its answers back in the
// same order.
json underNode(const std::vector<Case>& table) {
    test::TempDir tmp;
    json list = json::array();
    for (const Case& c : table) {
        json j = {{"owned", c.owned},
                  {"books", c.books},
                  {"functionName", c.functionName},
                  {"currentLevel", c.currentLevel ? json(c.currentLevel) : json()}};
        if (!c.args.is_discarded()) j["args"] = c.args;
        list.push_back(j);
    }
    // The temporary stream closes at the end of this statement, so the file is complete before
    // node opens it.
    std::ofstream(tmp.file("cases.json"))
        << json{{"catalog", shippedTitle()["catalog"]}, {"cases", list}}.dump();
    const std::string dir = std::string(ZOLBAR_SOURCE_DIR);
    const std::string cmd =
        "node " + test::shellQuote(dir + "/tests/server/cloud_script_stand_in.js") + " " +
        test::shellQuote(dir + "/assets/online/cloud_script.js") + " " +
        test::shellQuote(tmp.file("cases.json")) + " > " + test::shellQuote(tmp.file("out.json"));
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(tmp.file("out.json"));
    json runs = json::parse(in, nullptr, false);
    json out = json::array();
    // Each entry holds the reply and the player's final state side by side, so it serves for all
    // three arguments.
    for (const auto& r : runs) out.push_back(outcome(r, r["owned"], r["books"]));
    return out;
}

TEST(CloudScript, TheTitlesScriptDecidesExactlyAsTheBackend) {
    // A machine without node skips the test, as there is nothing to compare the backend with.
    if (std::system("command -v node > /dev/null") != 0)
        GTEST_SKIP() << "node is not installed (scripts/install-deps.sh)";
    const std::vector<Case> table = cases();
    const json backend = onTheBackend(table), node = underNode(table);
    // The loop pairs rows by index, so a side that lost one has to stop the test here.
    ASSERT_EQ(backend.size(), table.size());
    ASSERT_EQ(node.size(), table.size()) << node;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Case& c = table[i];
        SCOPED_TRACE(c.name);
        // Covers the error messages and full results too, which the table does not spell out.
        EXPECT_EQ(backend[i], node[i]);
        // What the player had plus what was granted, sorted as outcome sorts it: the third row
        // expects MagnetDuration1, 2 and 3.
        std::vector<std::string> expected = c.owned;
        expected.insert(expected.end(), c.granted.begin(), c.granted.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(backend[i]["owned"], expected);
        EXPECT_EQ(backend[i]["books"], c.booksAfter);
        // The key is looked for first because reading a missing one from a const object is
        // undefined.
        EXPECT_EQ(
            backend[i].contains("Error") ? backend[i]["Error"]["Error"].get<std::string>() : "",
            c.error);
        // A failed run has no balance to check. Otherwise the balance the script reports must
        // equal the stored one.
        if (!*c.error) {
            EXPECT_EQ(backend[i]["FunctionResult"]["Balance"], c.booksAfter);
        }
    }
}

}  // namespace
}  // namespace zb
