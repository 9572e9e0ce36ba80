// What stands between a stranger and someone else's account on the backend program: Facebook
// approval only on a backend started for tests and never by a typed name, a database file only
// its owner reads with no ticket or token in clear in it, and settings errors that show no secret.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "backend.hpp"
#include "server/server_process.hpp"

namespace zb {
namespace {

using nlohmann::json;

// Starts the server program, or once a Backend inside the test, lets a stranger or an earlier
// version's data try a way in, and checks the answers, the database bytes or stderr. The HTTP
// tests share one path: writeSettings puts JSON in a temporary folder, ServerProcess starts with
// it, and post or signInWithFacebook make the calls. A helper that fails hands back empty or
// partial results, so the tests assert that values are filled in before comparing them. The token
// here is the appId and clientToken of facebookSettings joined by a bar; the two places must
// change together.
constexpr const char* kAppToken = "4242|c1ient-t0ken";

// The stream is a temporary, closed at the end of its statement, so the text is on disk before the
// path reaches a program. Writing the same name again replaces the old text, which the
// unreadable-settings test relies on for its cases.
std::string writeSettings(const test::TempDir& dirOf, const std::string& name, const std::string& text) {
    const std::string file = dirOf.file(name);
    std::ofstream(file) << text;
    return file;
}

// signInWithFacebook asks for the login status once, with no sleep after the approval, so these
// gaps must stay tiny: a refusal for polling too soon would leave its token empty.
std::string facebookSettings() {
    return R"({"facebook": {"appId": "4242", "clientToken": "c1ient-t0ken", "pollIntervalSeconds": 0.01,
               "minPollGapSeconds": 0.001}})";
}

// Answers the reply's JSON object with the HTTP status added under "http". When no reply came
// there is no "http" key, only "transport": false, so a comparison with 200 fails instead of
// passing by accident.
json post(httplib::Client& http, const std::string& path, const json& body, const std::string& ticket = "") {
    httplib::Headers h;
    if (!ticket.empty()) h.emplace("X-Authorization", ticket);
    auto r = http.Post(path.c_str(), h, body.dump(), "application/json");
    if (!r) return {{"transport", false}};
    json j = json::parse(r->body, nullptr, false);
    // Parsing is told not to throw, so a body that is no JSON arrives as a discarded value. It
    // becomes an empty object, because setting a key on a non-object would throw.
    if (!j.is_object()) j = json::object();
    j["http"] = r->status;
    return j;
}

// Reads byte for byte. A file that does not exist gives an empty string and no error, so callers
// that need content must check the size.
std::string slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One Facebook device login on the backend's Graph endpoints: a code, its approval (as the
// person `personKey` names, or as a new person), the token, and the PlayFab sign-in with it.
struct FacebookSignIn {
    // Filled in step by step: a sign-in that breaks off keeps what it had. A failed status call,
    // for instance, leaves personKey set and token, facebookId and playFabId empty.
    std::string facebookId, personKey, token, playFabId;
};

// The order is fixed, as each call needs the one before: the approval takes user_code, the poll
// takes the separate code, and both /me and the PlayFab login take the token from the poll.
FacebookSignIn signInWithFacebook(httplib::Client& http, const std::string& name, const std::string& personKey = "") {
    FacebookSignIn out;
    auto code = http.Post("/v2.6/device/login", httplib::Params{{"access_token", kAppToken}, {"scope", "public_profile"}});
    if (!code || code->status != 200) return out;
    const json c = json::parse(code->body);
    httplib::Params approval{{"user_code", c["user_code"]}, {"name", name}};
    if (!personKey.empty()) approval.emplace("person", personKey);
    auto approved = http.Post("/test/facebook/approve", approval);
    if (!approved || approved->status != 200) return out;
    const json a = json::parse(approved->body);
    out.personKey = a.value("person", personKey);
    auto status = http.Post("/v2.6/device/login_status", httplib::Params{{"access_token", kAppToken}, {"code", c["code"]}});
    if (!status || status->status != 200) return out;
    out.token = json::parse(status->body)["access_token"];
    auto me = http.Get(("/v2.3/me?fields=name&access_token=" + out.token).c_str());
    if (me && me->status == 200) out.facebookId = json::parse(me->body)["id"];
    // An answer without "data" falls back to an empty object, so a refused login shows as an empty
    // playFabId and not as an exception.
    const json login = post(http, "/Client/LoginWithFacebook",
                            {{"TitleId", "ZOLB"}, {"AccessToken", out.token}, {"CreateAccount", true}});
    out.playFabId = login.value("data", json::object()).value("PlayFabId", "");
    // The id given at approval must be the one the token leads to. This is an EXPECT because a
    // fatal ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(a.value("id", ""), out.facebookId);
    return out;
}

// The server runs without --test-calls, the flag the other Facebook tests pass.
TEST(WaysIn, ABackendNotStartedForTestsApprovesNoFacebookCode) {
    test::TempDir tmp;
    test::ServerProcess server({"--settings", writeSettings(tmp, "settings.json", facebookSettings())});
    ASSERT_FALSE(server.url().empty()) << server.err();
    httplib::Client http(server.url());
    auto code = http.Post("/v2.6/device/login", httplib::Params{{"access_token", kAppToken}});
    ASSERT_TRUE(code);
    ASSERT_EQ(code->status, 200);  // the game's own Facebook app still asks for codes
    const std::string userCode = json::parse(code->body)["user_code"];
    struct Call {
        const char* method;
        const char* path;
    };
    // The POSTs carry a user code the server has just issued, so the 404 cannot be put down to an
    // unknown code.
    for (const Call& c : {Call{"GET", "/device"}, Call{"POST", "/device"}, Call{"POST", "/test/facebook/approve"},
                          Call{"POST", "/test/facebook/revoke"}}) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        auto r = std::string(c.method) == "GET"
                     ? http.Get(c.path)
                     : http.Post(c.path, httplib::Params{{"user_code", userCode}, {"name", "Mira Vell"}});
        // Tells a dropped connection apart from a 404, and guards the dereference below.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 404);
    }
}

TEST(WaysIn, AFacebookIdentityIsIssuedToWhoeverApprovedNeverToATypedName) {
    test::TempDir tmp;
    test::ServerProcess server({"--test-calls", "--settings", writeSettings(tmp, "settings.json", facebookSettings())});
    ASSERT_FALSE(server.url().empty()) << server.err();
    httplib::Client http(server.url());
    const FacebookSignIn first = signInWithFacebook(http, "Mira Vell");
    ASSERT_FALSE(first.playFabId.empty());
    ASSERT_FALSE(first.personKey.empty());
    // The same name typed by someone else, in another case, is someone else.
    const FacebookSignIn stranger = signInWithFacebook(http, "MIRA VELL");
    // Two failed sign-ins would both have empty ids; checking this one first means the inequality
    // below compares real accounts.
    ASSERT_FALSE(stranger.playFabId.empty());
    EXPECT_NE(stranger.facebookId, first.facebookId);
    EXPECT_NE(stranger.playFabId, first.playFabId);
    // Whoever holds the first approval's key is that person again, under any name.
    const FacebookSignIn again = signInWithFacebook(http, "M.", first.personKey);
    EXPECT_EQ(again.facebookId, first.facebookId);
    EXPECT_EQ(again.playFabId, first.playFabId);
}

TEST(WaysIn, TheDatabaseIsOwnerOnlyAndHoldsNoTicketOrTokenInClear) {
    test::TempDir tmp;
    test::ServerProcess server({"--test-calls", "--settings", writeSettings(tmp, "settings.json", facebookSettings())});
    ASSERT_FALSE(server.url().empty()) << server.err();
    httplib::Client http(server.url());
    const json login = post(http, "/Client/LoginWithCustomID", {{"TitleId", "ZOLB"}, {"CustomId", "c"}, {"CreateAccount", true}});
    const std::string ticket = login["data"]["SessionTicket"];
    const FacebookSignIn fb = signInWithFacebook(http, "Mira Vell");
    ASSERT_FALSE(fb.token.empty());
    // Shows that the ticket searched for below is one the server accepts.
    EXPECT_EQ(post(http, "/Client/GetUserInventory", json::object(), ticket)["http"], 200);

    // Checked while the server still runs, since SQLite normally removes the -wal and -shm files
    // when the last connection closes.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        SCOPED_TRACE(server.dbFile() + suffix);
        struct stat st {};
        ASSERT_EQ(::stat((server.dbFile() + suffix).c_str(), &st), 0);
        // The mask drops the file type bits. A file made with ordinary defaults under the server's
        // umask of 022 would show 0644 here.
        EXPECT_EQ(st.st_mode & 0777, 0600);
    }
    // stop() waits for the process to end, so nothing writes to the files while they are read.
    server.stop();
    std::string bytes;
    for (const char* suffix : {"", "-wal"}) bytes += slurp(server.dbFile() + suffix);
    // Without this, an empty read would pass the searches below.
    ASSERT_GT(bytes.size(), 0u);
    for (const std::string& secret : {ticket, fb.token, fb.personKey}) {
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
        // The last 24 characters are sought too, which finds a secret stored without its
        // beginning: one of 40 characters is searched from offset 16. Each secret must have at
        // least 24, or substr throws.
        EXPECT_EQ(bytes.find(secret.substr(secret.size() - 24)), std::string::npos) << secret;
    }
}

// A ticket an earlier backend kept in clear goes on signing in, and is in clear no longer.
TEST(WaysIn, ATicketKeptInClearByAnEarlierBackendIsDigestedAndStillWorks) {
    test::TempDir tmp;
    const std::string file = tmp.file("backend.sqlite");
    std::string ticket;
    {
        // The block ends this Backend before the file is opened directly and changed below.
        server::Backend b({}, file);
        std::map<std::string, std::string> none;
        ticket = b.call("/Client/LoginWithCustomID", "application/json", none,
                        json{{"TitleId", "ZOLB"}, {"CustomId", "old"}, {"CreateAccount", true}}.dump(), "127.0.0.1")
                     .body["data"]["SessionTicket"];
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Puts the clear ticket back in the row. There is no WHERE, so it rewrites every session; the
    // login above is the only one made here.
    const std::string undo = "UPDATE sessions SET ticket = '" + ticket + "'";
    ASSERT_EQ(sqlite3_exec(db, undo.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    // Opening the file again is what must convert the row; the call then presents the same clear
    // ticket a client would still hold.
    server::Backend b({}, file);
    EXPECT_EQ(b.call("/Client/GetUserInventory", "application/json", {{"X-Authorization", ticket}}, "{}", "127.0.0.1").http,
              200);
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM sessions WHERE ticket = ?1", -1, &q, nullptr);
    sqlite3_bind_text(q, 1, ticket.c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    // Together with the 200 above, this shows the session was kept in another form and not just
    // deleted.
    EXPECT_EQ(sqlite3_column_int(q, 0), 0);
    sqlite3_finalize(q);
    sqlite3_close(db);
}

TEST(WaysIn, AnUnreadableSettingsFileIsNamedWithAPositionAndNoneOfItsText) {
    test::TempDir dir;
    const char* secret = "K3YK3YK3YSECRETSECRETSECRET0123456789ABCDEFGHIJKLMN";
    struct Case {
        const char* name;
        std::string text;
        const char* where;
    };
    const Case cases[] = {
        {"missing comma", std::string("{\n  \"titleId\": \"ZOLB\"\n  \"secretKey\": \"") + secret + "\"\n}", "line 3"},
        {"cut short", std::string("{\"secretKey\": \"") + secret, "line 1"},
        {"wrong type", std::string("{\"secretKey\": \"") + secret + "\", \"requestsPerWindow\": \"many\"}", "wrong type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = writeSettings(dir, "settings.json", c.text);
        const test::RunResult r = [&] {
            test::TempDir out;
            const std::string cmd = test::shellQuote(test::serverBinary()) + " --db " + test::shellQuote(out.file("db")) +
                                    " --settings " + test::shellQuote(file) + " 2> " + test::shellQuote(out.file("err"));
            test::RunResult run;
            // std::system waits for the program to exit, so each case depends on the server
            // refusing to start; one that accepted the file would go on listening and hang the
            // test.
            const int status = std::system(cmd.c_str());
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            run.err = slurp(out.file("err"));
            return run;
        }();
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.where), std::string::npos) << r.err;
        // Looks for the opening characters alone, so a message that quotes a shortened piece of
        // the secret is caught as well.
        EXPECT_EQ(r.err.find("K3YK3Y"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("ZOLB"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace zb
