// The backend's own rules: what it refuses before a call runs, and what it keeps.
#include "backend.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <thread>

#include "password.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb::server {
namespace {

using nlohmann::json;

ApiReply post(Backend& b, const std::string& path, const json& body, const std::string& ticket = "",
              const std::string& type = "application/json") {
    std::map<std::string, std::string> headers;
    if (!ticket.empty()) headers["X-Authorization"] = ticket;
    return b.call(path, type, headers, body.dump(), "127.0.0.1");
}

// CreateAccount lets an id that is new to the database log in at once. The JSON value converts to
// a string on return, so a refused login throws here and does not hand on an empty ticket.
std::string login(Backend& b, const std::string& id) {
    return post(b, "/Client/LoginWithCustomID", {{"TitleId", "ZOLB"}, {"CustomId", id}, {"CreateAccount", true}})
        .body["data"]["SessionTicket"];
}

TEST(Backend, RefusesWhatIsNotACallOfItsTitle) {
    Backend b({}, ":memory:");
    struct Case {
        std::string path, type;
        json body;
        int http;
        const char* error;
    };
    // The content type is refused although the title is right, and a body that is an array or a
    // CustomId that is a number counts as bad parameters. The unknown path gets 404 without any
    // ticket, so it is not mistaken for a missing login.
    const Case cases[] = {
        {"/Client/LoginWithCustomID", "text/plain", {{"TitleId", "ZOLB"}}, 400, "InvalidContentType"},
        {"/Client/LoginWithCustomID", "application/json", {{"TitleId", "OTHER"}, {"CustomId", "x"}}, 400,
         "InvalidTitleId"},
        {"/Client/LoginWithCustomID", "application/json", json::array(), 400, "InvalidParams"},
        {"/Client/LoginWithCustomID", "application/json", {{"TitleId", "ZOLB"}, {"CustomId", 5}}, 400,
         "InvalidParams"},
        {"/Client/GetUserInventory", "application/json", json::object(), 401, "NotAuthenticated"},
        {"/Server/GrantItemsToUser", "application/json", {{"PlayFabId", "X"}, {"ItemIds", json::array()}}, 401,
         "NotAuthenticated"},
        {"/Client/NoSuchCall", "application/json", json::object(), 404, "NotFound"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + c.body.dump());
        ApiReply r = post(b, c.path, c.body, "", c.type);
        EXPECT_EQ(r.http, c.http);
        EXPECT_EQ(r.body["error"], c.error);
        EXPECT_EQ(r.body["code"], c.http);
    }
}

TEST(Backend, ThrottlesAClientWithRetryAfter) {
    BackendConfig config;
    // The login uses up the first of the three requests and the two inventory reads the others, so
    // the fourth call is the one refused.
    config.requestsPerWindow = 3;
    Backend b(config, ":memory:");
    std::string ticket = login(b, "a");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(post(b, "/Client/GetUserInventory", json::object(), ticket).http, 200);
    ApiReply r = post(b, "/Client/GetUserInventory", json::object(), ticket);
    EXPECT_EQ(r.http, 429);
    EXPECT_EQ(r.body["errorCode"], 1199);
    EXPECT_GT(r.retryAfterSeconds, 0);
    EXPECT_EQ(r.body["retryAfterSeconds"], r.retryAfterSeconds);
    // Another address has a window of its own.
    EXPECT_EQ(b.call("/Client/GetUserInventory", "application/json", {{"X-Authorization", ticket}}, "{}", "127.0.0.2").http,
              200);
}

TEST(Backend, KeepsPasswordsOnlyAsSaltedHashesAndTicketsExpire) {
    test::TempDir tmp;
    BackendConfig config;
    config.ticketLifetime = std::chrono::seconds(1);
    // A file and not ":memory:", because the stored row is read below through SQLite itself, once
    // the inner scope has destroyed the backend.
    const std::string file = tmp.file("backend.sqlite");
    {
        Backend b(config, file);
        std::string ticket = login(b, "a");
        ASSERT_EQ(post(b, "/Client/AddUsernamePassword",
                       {{"Username", "borvik"}, {"Email", "b@example.org"}, {"Password", "hunter22"}}, ticket)
                      .http,
                  200);
        // More than twice the one-second lifetime, so the ticket is over even if its times are
        // kept in whole seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        EXPECT_EQ(post(b, "/Client/GetUserInventory", json::object(), ticket).http, 401);
    }
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT password_hash FROM players WHERE username = 'borvik'", -1, &q, nullptr);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    // Copied before the statement is finalized, which frees the column's text.
    std::string stored = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    sqlite3_finalize(q);
    sqlite3_close(db);
    EXPECT_EQ(stored.find("hunter22"), std::string::npos);
    // The stored string is all that the check gets besides the password, so it has to carry its
    // own salt.
    EXPECT_TRUE(verifyPassword("hunter22", stored));
    EXPECT_FALSE(verifyPassword("hunter23", stored));
    EXPECT_NE(hashPassword("hunter22"), hashPassword("hunter22"));  // salted
}

TEST(Backend, RefusesAnOversizedBodyOverHttp) {
    Backend b({}, ":memory:");
    ASSERT_GT(b.start(), 0);
    httplib::Client http(b.url());
    // 204800 spaces are no JSON either, so 413 instead of 400 shows that the size is judged before
    // the content.
    auto r = http.Post("/Client/LoginWithCustomID", std::string(200 * 1024, ' '), "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 413);
}

}  // namespace
}  // namespace zb::server
