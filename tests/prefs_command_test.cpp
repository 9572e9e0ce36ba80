/*
 * Drives the prefs command in-process with argument lists and checks its return code, its two
 * output streams and the SQLite file it works on. Tests reach that file from both sides: zb::Prefs
 * plants values for the command to print or reads back what the command stored, and raw SQLite
 * plants values of other types. Prefs objects and the raw handle are confined to a statement or an
 * inner block, so they are gone before the next command runs on the same file.
 */
#include "app/prefs_command.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/prefs.hpp"

namespace fs = std::filesystem;

namespace {

// Gives each test its own directory and a store path in it. SetUp does not create the store file,
// so a test can tell whether a command did.
class PrefsCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id separates test processes running at the same time; the counter separates
        // tests within one process.
        static int counter = 0;
        dir = fs::temp_directory_path() /
              ("zolbar-prefs-cmd-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir);
        file = (dir / "prefs.sqlite").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Both streams are emptied first, so checks after a call see the output of that call alone.
    // Read anything needed from an earlier call before running the next.
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return zb::app::runPrefsCommand(file, args, out, err);
    }
    // Counts newline characters, so a message without a final newline would count as 0 lines, not
    // 1.
    static size_t lineCount(const std::ostringstream& s) {
        std::string t = s.str();
        return static_cast<size_t>(std::count(t.begin(), t.end(), '\n'));
    }

    fs::path dir;
    std::string file;
    std::ostringstream out, err;
};

TEST_F(PrefsCommand, BadArgumentsGiveOneLineAndFail) {
    // 99999999999 is beyond a 32-bit integer and 1.0e99 beyond a float. Both must be refused, not
    // stored as text the way 1e5 is in the next test.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"get"},
        {"get", "a", "b"},
        {"set", "a"},
        {"set", "a", "1", "2"},
        {"set", "a", "1", "--int"},
        {"get", "a", "--string"},
        {"dump", "extra"},
        {"delete-all", "extra"},
        {"set", "a", "99999999999"},
        {"set", "a", "1.0e99"},
        {"set", "", "5"},
        // The game's whole-number keys take whole numbers only: text there reads as 0.
        {"set", "TotalBooks", "notanumber"},
        {"set", "TotalBooks", "1.5"},
        {"set", "Level07", "yes"},
        {"set", "TopScoreLevel12", "1", "--string"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_NE(run(args), 0);
        EXPECT_EQ(lineCount(err), 1u) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    // All the rows share one path, so a single row that created the store would fail this check.
    EXPECT_FALSE(fs::exists(file));  // nothing was opened
}

// Digits with an optional sign become an int, and a decimal point makes a float, even in "2." or
// "-.25". An exponent without a point stays text, and --string forces text wherever it stands.
TEST_F(PrefsCommand, SetChoosesTheTypeFromTheValue) {
    struct Case {
        std::vector<std::string> args;
        zb::Prefs::Value stored;
        const char* printed;
    } cases[] = {
        {{"set", "k", "12"}, 12, "12"},
        {{"set", "k", "-3"}, -3, "-3"},
        {{"set", "k", "+7"}, 7, "7"},
        {{"set", "k", "1.5"}, 1.5f, "1.5"},
        {{"set", "k", "2."}, 2.0f, "2.0"},
        {{"set", "k", "-.25"}, -0.25f, "-0.25"},
        {{"set", "k", "0.1"}, 0.1f, "0.1"},
        {{"set", "k", "1e5"}, std::string("1e5"), "1e5"},
        {{"set", "k", "abc def"}, std::string("abc def"), "abc def"},
        {{"set", "k", ""}, std::string(""), ""},
        {{"set", "k", "12", "--string"}, std::string("12"), "12"},
        {{"set", "--string", "k", "1.5"}, std::string("1.5"), "1.5"},
    };
    // The rows reuse key k, so each set must also replace the type left by the row before.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        ASSERT_EQ(run(c.args), 0) << err.str();
        EXPECT_EQ(zb::Prefs(file).Get("k"), c.stored);
        ASSERT_EQ(run({"get", "k"}), 0) << err.str();
        EXPECT_EQ(out.str(), std::string(c.printed) + "\n");
    }
}

TEST_F(PrefsCommand, DumpPrintsOneJsonObjectWithTypedValues) {
    ASSERT_EQ(run({"dump"}), 0);
    EXPECT_EQ(nlohmann::json::parse(out.str()), nlohmann::json::object());
    EXPECT_FALSE(fs::exists(file));  // reading a missing store does not create it

    {
        zb::Prefs p(file);
        p.writeInt("TotalBooks", 120);
        p.writeFloat("Volume", 0.1f);
        p.writeFloat("Whole", 2.0f);
        p.writeString("StoreData", "{\"Music\": \"True\"}");
    }
    ASSERT_EQ(run({"dump"}), 0);
    auto j = nlohmann::json::parse(out.str());
    EXPECT_EQ(j.size(), 4u);
    EXPECT_TRUE(j["TotalBooks"].is_number_integer());
    EXPECT_EQ(j["TotalBooks"], 120);
    EXPECT_TRUE(j["Volume"].is_number_float());
    // 0.1f widened to double is about 0.10000000149, so this exact match holds only if the dump
    // writes the short decimal 0.1.
    EXPECT_EQ(j["Volume"].get<double>(), 0.1);
    // A bare 2 in the JSON would parse as an integer; the fraction must be written to keep the
    // type.
    EXPECT_TRUE(j["Whole"].is_number_float());
    EXPECT_EQ(j["StoreData"], "{\"Music\": \"True\"}");

    ASSERT_EQ(run({"delete-all"}), 0);
    ASSERT_EQ(run({"dump"}), 0);
    EXPECT_EQ(nlohmann::json::parse(out.str()), nlohmann::json::object());
}

// JSON holds only text: a store with other bytes is not dumped with them replaced, and get
// still gives the bytes as they are.
TEST_F(PrefsCommand, DumpRefusesBytesThatAreNotUtf8AndGetPrintsThem) {
    const std::string bytes = "ab\xff\xfe";
    const struct {
        const char* what;
        std::string key, value;
    } cases[] = {{"value", "Odd", bytes}, {"key", bytes, "fine"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            zb::Prefs p(file);
            // Both rows use one file. Without this, the bad value from the first row would make
            // the second dump fail whatever its key.
            ASSERT_TRUE(p.eraseAll());
            p.writeInt("TotalBooks", 3);
            p.writeString(c.key, c.value);
        }
        EXPECT_NE(run({"dump"}), 0);
        // Nothing may be printed before the bad bytes are found, not even the valid TotalBooks
        // entry.
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(lineCount(err), 1u) << err.str();
        EXPECT_NE(err.str().find("UTF-8"), std::string::npos) << err.str();
        ASSERT_EQ(run({"get", c.key}), 0) << err.str();
        EXPECT_EQ(out.str(), c.value + "\n");
    }
}

TEST_F(PrefsCommand, GetOfAMissingKeyFails) {
    ASSERT_EQ(run({"set", "a", "1"}), 0);
    EXPECT_NE(run({"get", "b"}), 0);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(lineCount(err), 1u);
    EXPECT_NE(err.str().find("b"), std::string::npos);
}

// A value of a type the game does not read (another tool's blob, a NULL) is neither left out of
// a dump in silence nor reported as a missing key: both say what the key holds.
TEST_F(PrefsCommand, AValueTheGameCannotReadIsNamed) {
    ASSERT_EQ(run({"set", "TotalBooks", "7"}), 0);
    {
        // The UPDATE below succeeds even when it matches no row, so the Blob row has to exist
        // first.
        zb::Prefs(file).writeString("Blob", "");  // the table exists with its row...
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // ...and another tool stores bytes, and nothing, under two keys.
        ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = x'00ff10' WHERE key = 'Blob';"
                                   "INSERT INTO prefs VALUES ('Nothing', NULL);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // Unreadable values do not fail the dump: it returns 0, leaves them out of the JSON and names
    // them on the error stream.
    ASSERT_EQ(run({"dump"}), 0) << err.str();
    EXPECT_EQ(nlohmann::json::parse(out.str()), (nlohmann::json{{"TotalBooks", 7}}));
    EXPECT_NE(err.str().find("Blob holds a blob of 3 bytes"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("Nothing holds no value"), std::string::npos) << err.str();
    EXPECT_NE(run({"get", "Blob"}), 0);
    EXPECT_NE(err.str().find("Blob holds a blob of 3 bytes, which the game reads as unset"), std::string::npos)
        << err.str();
    EXPECT_EQ(err.str().find("no key"), std::string::npos) << err.str();
}

}  // namespace
